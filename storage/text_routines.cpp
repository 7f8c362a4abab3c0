/*
 * Byte-wise helpers for trimming, filtering, replacing, splitting and reading integers. None
 * changes its input: trimming narrows a view into the caller's text, which must outlive it, while
 * the others build new values. The integer reader filters first and judges what remains, and the
 * splitter uses trimming only to recognise a blank line, so fields keep their own blanks.
 */
#include "text_routines.h"

#include "errors.h"

#include <algorithm>

namespace calend {

namespace {

constexpr std::size_t kReplaceRestLimit = 2550;

bool isBlank(char c)
{
    // Without the cast, bytes from 0x80 up are negative where char is signed, and accented letters
    // would be trimmed as blanks.
    return static_cast<unsigned char>(c) <= 32;
}

bool isDecimalInteger(std::string_view text)
{
    if (!text.empty() && text.front() == '-')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

} // namespace

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string FILTRA_CARACTERES(std::string_view text, std::string_view allowed)
{
    std::string kept;
    for (char c : text) {
        if (allowed.find(c) != std::string_view::npos)
            kept += c;
    }
    return kept;
}

std::int32_t VALOR_INTEIRO(std::string_view text)
{
    std::string digits = FILTRA_CARACTERES(trimBlanks(text), "-0123456789");
    if (digits.empty())
        digits.push_back('0');
    // The sign counts among the nine characters: "-1234567890" becomes "-12345678". The cut comes
    // before the check, so "123456789-" loses its stray minus and reads as 123456789.
    if (digits.size() > 9)
        digits.resize(9);
    if (!isDecimalInteger(digits))
        throw Error("'" + digits + "' is not a valid integer value");

    // Nine characters at most, so the value always fits.
    const bool negative = digits.front() == '-';
    std::int32_t value = 0;
    for (std::size_t i = negative ? 1 : 0; i < digits.size(); ++i)
        value = value * 10 + (digits[i] - '0');
    return negative ? -value : value;
}

std::string TROCA_TEXTO(std::string_view source, std::string_view oldText, std::string_view newText)
{
    if (source.empty() || oldText.empty())
        return std::string(source);

    std::string done;
    std::string_view rest = source;
    while (!rest.empty()) {
        const std::size_t at = rest.find(oldText);
        if (at == std::string_view::npos) {
            done += rest;
            break;
        }
        // Text before the first match is copied whole. The limit can shorten the source only once,
        // since every later remainder is already below it.
        done += rest.substr(0, at);
        done += newText;
        // Only a bounded remainder is carried on after each replacement.
        rest = rest.substr(at + oldText.size(), kReplaceRestLimit);
    }
    return done;
}

std::string replaceAll(std::string_view source, std::string_view oldText, std::string_view newText)
{
    if (oldText.empty())
        return std::string(source);
    std::string done;
    done.reserve(source.size());
    std::size_t from = 0;
    for (std::size_t at = source.find(oldText); at != std::string_view::npos;
         at = source.find(oldText, from)) {
        done.append(source, from, at - from);
        done.append(newText);
        // Searching resumes after the match in the source, so inserted text is never searched
        // again, and overlapping matches count once: "aaa" with "aa" replaced by "b" gives "ba".
        from = at + oldText.size();
    }
    done.append(source, from);
    return done;
}

std::string removeBytes(std::string_view text, std::string_view removed)
{
    std::string kept;
    kept.reserve(text.size());
    for (char c : text) {
        if (removed.find(c) == std::string_view::npos)
            kept += c;
    }
    return kept;
}

std::string replaceLineBreaks(std::string_view text, std::string_view replacement)
{
    std::string replaced;
    replaced.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            replaced += text[i];
            continue;
        }
        // CR LF is taken as one break; LF CR counts as two.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        replaced += replacement;
    }
    return replaced;
}

std::vector<std::string> SEPARA_CAMPOS(std::string_view text, std::int32_t n, std::string_view separator)
{
    const std::size_t limit =
        n > 0 ? std::min<std::size_t>(static_cast<std::size_t>(n), kMaxFields) : kMaxFields;
    std::vector<std::string> fields;
    if (!trimBlanks(text).empty()) {
        while (fields.size() < limit) {
            const std::size_t at = separator.empty() ? std::string_view::npos : text.find(separator);
            if (at == std::string_view::npos) {
                // With "|" as separator, "a|b|" gives "a" and "b", while "|a" gives "" and "a".
                if (!text.empty())
                    fields.emplace_back(text);
                break;
            }
            fields.emplace_back(text.substr(0, at));
            text.remove_prefix(at + separator.size());
        }
    }
    // Pads short and blank lines, so a caller passing n from 1 to 400 can index n entries
    // unchecked; above 400 there are only 400.
    if (n > 0)
        fields.resize(limit);
    return fields;
}

} // namespace calend

#include "text_routines.h"

#include "errors.h"

#include <algorithm>
#include <cstring>

namespace calend {

std::string SEPARADOR(1, kSeparatorByte);
std::array<std::string, kCamposSize> CAMPOS;

namespace {

constexpr std::size_t kReplaceRestLimit = 2550;

bool isBlank(char c)
{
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

void appendToField(std::size_t field, std::string_view text)
{
    if (field < CAMPOS.size() && !text.empty())
        CAMPOS[field].append(text);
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
        done += rest.substr(0, at);
        done += newText;
        // Only a bounded remainder is carried on after each replacement.
        rest = rest.substr(at + oldText.size(), kReplaceRestLimit);
    }
    return done;
}

void SEPARA_CAMPOS(std::string_view text, std::int32_t n, std::string_view separator)
{
    if (n > 0) {
        const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), CAMPOS.size());
        for (std::size_t i = 0; i < count; ++i)
            CAMPOS[i].clear();
    } else if (n == 0) {
        for (std::string &field : CAMPOS)
            field.clear();
    }
    if (trimBlanks(text).empty())
        return;

    // The line is read as if followed by two separators, the last one left unread: every
    // field ends at a separator, and an unfinished last field still counts.
    if (separator.size() != 1) {
        // No single character can equal such a separator, so everything lands in field 0.
        std::string work(text);
        work += separator;
        work += separator;
        work.pop_back();
        appendToField(0, work);
        return;
    }

    const char mark = separator.front();
    std::size_t field = 0;
    while (true) {
        const void *found = std::memchr(text.data(), mark, text.size());
        if (found == nullptr) {
            appendToField(field, text);
            return;
        }
        const std::size_t length = static_cast<std::size_t>(static_cast<const char *>(found) - text.data());
        appendToField(field, text.substr(0, length));
        ++field;
        if (n > 0 && field >= static_cast<std::size_t>(n))
            return;
        text.remove_prefix(length + 1);
    }
}

} // namespace calend

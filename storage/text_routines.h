// The text routines every table file and setting goes through. All text is
// single-byte Windows-1252; "blank" means a byte 0 to 32.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calend {

// The cell separator of every table file: byte 0xA6 ("¦").
inline constexpr char kSeparatorByte = '\xA6';
inline constexpr std::string_view kSeparator{&kSeparatorByte, 1};

// Ctrl-Z: a table file ends at the first one.
inline constexpr char kEndOfFileByte = '\x1A';

// SEPARA_CAMPOS gives at most this many fields.
inline constexpr int kMaxFields = 400;

// Removes blanks (bytes 0 to 32) from both ends.
std::string_view trimBlanks(std::string_view text);

// The characters of `text`, in order, that occur in `allowed`.
std::string FILTRA_CARACTERES(std::string_view text, std::string_view allowed);

// Tolerant integer reading: trims, keeps only "-0123456789", "0" when nothing is left,
// at most the first 9 characters. Throws Error("'<filtered>' is not a valid integer value")
// when what is left is not a number ("-", "5-3").
std::int32_t VALOR_INTEIRO(std::string_view text);

// Replaces every `oldText` by `newText` from the left. Of the source that follows the first
// occurrence, only the first 2550 characters reach the result. An empty `oldText` is never found.
std::string TROCA_TEXTO(std::string_view source, std::string_view oldText, std::string_view newText);

// Replaces every `oldText` by `newText` from the left, with no cut: for texts that must
// survive whole. An empty `oldText` is never found.
std::string replaceAll(std::string_view source, std::string_view oldText, std::string_view newText);

// `text` without any of the bytes in `removed`.
std::string removeBytes(std::string_view text, std::string_view removed);

// Every line break of `text` (CR LF, lone CR, lone LF) replaced by `replacement`.
std::string replaceLineBreaks(std::string_view text, std::string_view replacement);

// Splits one line at `separator`. Every field ends at a separator; text after the last one
// is one more field when it is not empty. A blank line (bytes 0 to 32 only) has no fields.
// n > 0: exactly min(n, 400) entries, the fields first and "" after them; a line with more
// fields loses the rest. n <= 0: every field, up to the first 400. An empty separator
// leaves the line whole, as one field.
std::vector<std::string> SEPARA_CAMPOS(std::string_view text, std::int32_t n, std::string_view separator);

// `text` with a-z made A-Z and every other character as it was (accented letters too):
// Windows paths are stored so where the program has always stored them upper-cased.
// For narrow and wide strings alike.
template <typename Text> Text upperAsciiLetters(Text text)
{
    for (auto &ch : text) {
        if (ch >= 'a' && ch <= 'z')
            ch = static_cast<typename Text::value_type>(ch - 'a' + 'A');
    }
    return text;
}

} // namespace calend

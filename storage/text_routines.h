// The text routines every table file and setting goes through. All text is
// single-byte Windows-1252; "blank" means a byte 0 to 32.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace calend {

// The cell separator of every table file: byte 0xA6 ("¦"), set when the window is created.
extern std::string SEPARADOR;
inline constexpr char kSeparatorByte = '\xA6';

inline constexpr int kCamposSize = 400;
// The field buffer that SEPARA_CAMPOS fills; read right after each call.
extern std::array<std::string, kCamposSize> CAMPOS;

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

// Splits one line into CAMPOS. n > 0 empties entries 0..n-1 and writes at most n fields;
// n = 0 empties all 400 and splits every field; n < 0 empties none. Fields past the
// 400th are dropped.
void SEPARA_CAMPOS(std::string_view text, std::int32_t n, std::string_view separator);

} // namespace calend

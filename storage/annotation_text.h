// Annotations are memo texts kept in one table cell each: their line breaks are stored
// as "||". Nothing is cut, however long the text.
#pragma once

#include <string>
#include <string_view>

namespace calend {

// What a line break is stored as: a typed "||" reads back as a line break too.
inline constexpr std::string_view kStoredLineBreak = "||";

// The cell text for a memo's text: bytes 0xA6 and 0x1A are removed and every line break
// (CR LF, lone CR, lone LF) becomes "||".
std::string encodeAnnotation(std::string_view memoText);

// The memo text for a cell's text: every "||", from the left, becomes CR LF.
std::string decodeAnnotation(std::string_view storedText);

} // namespace calend

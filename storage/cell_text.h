// The one filter for text on its way into a table cell. A cell is one line of a table
// file, so it can hold no line break, no separator byte and no Ctrl-Z (which ends the
// file); whatever is typed, pasted, picked or set by the program passes through here.
#pragma once

#include <string>
#include <string_view>

namespace calend {

// True when `text` can be stored in a cell as it is.
bool isCellText(std::string_view text);

// `text` made fit for a cell: bytes 0x1A and 0xA6 are removed, then line breaks at the
// end are dropped and every other one (CR LF, lone CR, lone LF) becomes one space.
std::string cellText(std::string_view text);

} // namespace calend

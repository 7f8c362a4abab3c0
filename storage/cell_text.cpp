#include "cell_text.h"

#include "text_routines.h"

namespace calend {

namespace {

constexpr char kRemovedBytes[] = {kEndOfFileByte, kSeparatorByte};
constexpr std::string_view kRemoved{kRemovedBytes, sizeof kRemovedBytes};
// Every byte the filter changes or removes.
constexpr char kFilteredBytes[] = {'\r', '\n', kEndOfFileByte, kSeparatorByte};

} // namespace

bool isCellText(std::string_view text)
{
    return text.find_first_of(std::string_view(kFilteredBytes, sizeof kFilteredBytes)) ==
           std::string_view::npos;
}

std::string cellText(std::string_view text)
{
    std::string_view kept = text;
    std::string removed;
    if (kept.find_first_of(kRemoved) != std::string_view::npos) {
        removed = removeBytes(kept, kRemoved);
        kept = removed;
    }
    // Removed first, so a CR and LF that such a byte kept apart still make one break.
    while (!kept.empty() && (kept.back() == '\r' || kept.back() == '\n'))
        kept.remove_suffix(1);
    return replaceLineBreaks(kept, " ");
}

} // namespace calend

#include "annotation_text.h"

#include "text_routines.h"

namespace calend {

namespace {

constexpr char kRemovedBytes[] = {kEndOfFileByte, kSeparatorByte};

} // namespace

std::string encodeAnnotation(std::string_view memoText)
{
    // Removed first, so a CR and LF that such a byte kept apart still make one break.
    const std::string kept = removeBytes(memoText, std::string_view(kRemovedBytes, sizeof kRemovedBytes));
    return replaceLineBreaks(kept, kStoredLineBreak);
}

std::string decodeAnnotation(std::string_view storedText)
{
    return replaceAll(storedText, kStoredLineBreak, "\r\n");
}

} // namespace calend

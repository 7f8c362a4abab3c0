// The annotations page: titled multi-line notes, one per grid row. A table file
// holds one line per row, so each text lives in its cell in a one-line form.
#pragma once

#include <string>
#include <string_view>

namespace calend {

class TF_CALENDARIO;

inline constexpr const char *kAnnotationsFileName = "CALENDARIO_ANOTA.TXT";

// Memo text (lines separated by CR LF) to its one-line form: the separator byte
// removed, every line break written as "||".
std::string encodeAnnotation(std::string_view memoText);
// The one-line form back to memo text: "||" becomes CR LF.
std::string decodeAnnotation(std::string_view cellText);

void buildAnnotationsPage(TF_CALENDARIO &window);

} // namespace calend

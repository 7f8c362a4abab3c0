// The parameters page: calendar and text fonts, and the two start-up options.
#pragma once

#include <QString>
#include <string>

namespace calend {

class TF_CALENDARIO;

inline constexpr const char *kAutorunEntryName = "P_CALENDARIO";

void buildParametersPage(TF_CALENDARIO &window);

// The value of the start-with-the-session entry for an executable path, in the
// platform's own narrow encoding. Windows paths are upper-cased (a-z only), as the
// entry has always been written there; elsewhere the case names another file.
std::string autorunValue(const QString &executablePath);

} // namespace calend

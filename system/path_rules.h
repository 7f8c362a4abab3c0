// How the platform's paths are written, for the places that take a path apart.
#pragma once

#include <QChar>

namespace calend {

// Whether `ch` ends a folder part of a path: on Windows the backslash, the slash and
// the drive's colon; elsewhere the slash alone (a backslash is part of a file name).
bool isPathSeparator(QChar ch);

} // namespace calend

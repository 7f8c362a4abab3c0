/*
 * Either slash separates, and so does the colon in "C:notes.txt".
 */
#include "system/path_rules.h"

namespace calend {

bool isPathSeparator(QChar ch)
{
    return ch == QLatin1Char('\\') || ch == QLatin1Char('/') || ch == QLatin1Char(':');
}

} // namespace calend

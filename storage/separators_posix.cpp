// Folder separators on POSIX systems.
#include "platform.h"

namespace calend::platform {

char nativeSeparator()
{
    return '/';
}

bool isSeparator(char c)
{
    return c == '/';
}

} // namespace calend::platform

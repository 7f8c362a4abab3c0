// Folder separators on Windows, which takes '/' as well as its own '\'.
#include "platform.h"

namespace calend::platform {

char nativeSeparator()
{
    return '\\';
}

bool isSeparator(char c)
{
    return c == '\\' || c == '/';
}

} // namespace calend::platform

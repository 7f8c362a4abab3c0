#include "system/taskbar_focus.h"

namespace calend {

// A panel's tray takes no focus from the window in front.
bool taskbarHasTheFocus()
{
    return false;
}

} // namespace calend

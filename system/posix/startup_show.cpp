#include "system/startup_show.h"

namespace calend {

// X11 and Wayland sessions start a program with no show command.
StartupShowRequest startupShowRequest()
{
    return StartupShowRequest::None;
}

} // namespace calend

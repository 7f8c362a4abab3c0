/*
 * Picks the window's first state from its two arguments alone, with no platform call.
 */
#include "system/startup_show.h"

namespace calend {

StartState startState(bool startMinimizedOption, StartupShowRequest request)
{
    switch (request) {
    case StartupShowRequest::Maximized:
        return StartState::Maximized;
    case StartupShowRequest::MinimizedWithoutActivation:
        return StartState::Minimized;
    // Falls out to the option below: None with true gives Minimized.
    case StartupShowRequest::None:
        break;
    }
    return startMinimizedOption ? StartState::Minimized : StartState::Normal;
}

} // namespace calend

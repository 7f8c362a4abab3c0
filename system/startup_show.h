// The state the window starts in. Windows hands a program the show command its starter
// asked for (a shortcut set to start maximized or minimized, "start /max"); two of them
// override what the settings say.
#pragma once

namespace calend {

enum class StartupShowRequest
{
    None,
    Maximized,
    MinimizedWithoutActivation,
};

// The request this process was started with; None where the platform has no such thing.
StartupShowRequest startupShowRequest();

enum class StartState
{
    Normal,
    Minimized, // a taskbar button, the window shown when the user restores it
    Maximized,
};

// A request to start maximized or minimized without activation wins over the settings'
// start-minimized option; any other request leaves the option to decide.
StartState startState(bool startMinimizedOption, StartupShowRequest request);

} // namespace calend

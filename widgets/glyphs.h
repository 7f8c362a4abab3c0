// Button pictures drawn as vectors, so they stay sharp at any size and scale
// factor and need neither an icon theme nor image files.
#pragma once

#include <QIcon>

namespace calend {

enum class Glyph
{
    Shrink,      // a window collapsed to its title strip
    Enlarge,     // a window opened out from its strip
    Calendar,    // a calendar page
    Notes,       // a notepad
    Sites,       // a globe
    Exec,        // a window with a play triangle
    Annotations, // a sticky note
    SaveAll,     // two stacked floppy disks
    AddRow,      // a green plus over table rows
    MoveUp,      // an up arrow
    MoveDown,    // a down arrow
    Browse,      // an open folder with a magnifier
    Save,        // a floppy disk
    Open,        // an arrow leaving a box
    Missing      // a white cross on a red disc: a list entry whose target is not there
};

// The icon draws itself at whatever size it is asked for; the Disabled mode
// comes out greyed.
QIcon glyphIcon(Glyph glyph);

} // namespace calend

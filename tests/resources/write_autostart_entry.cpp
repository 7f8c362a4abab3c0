// Writes a start-with-the-session entry through the program's own writer, so that
// the desktop files checks can validate what the program really writes.
//   write_autostart_entry NAME PROGRAM-PATH
// The entry goes where GRA_AUTORUN puts it: $XDG_CONFIG_HOME/autostart/NAME.desktop.
#include "system/autostart.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fputs("usage: write_autostart_entry NAME PROGRAM-PATH\n", stderr);
        return 2;
    }
    calend::GRA_AUTORUN(argv[1], argv[2]);
    return 0;
}

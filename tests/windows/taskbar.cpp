// What the Windows taskbar does with a program's window, for run_wine_e2e.sh: Wine with
// no window manager places and restores windows itself, as Windows does.
//   taskbar.exe restore TITLE  -> the window's taskbar button clicked while it is
//                                 minimized: SC_RESTORE, as the taskbar sends it
//   taskbar.exe place TITLE    -> prints the window's outer place and size as Windows
//                                 has it: "left top width height" ("minimized" while it is)
// Exit status 1 when no top-level window has that title.
#include <cstdio>
#include <cstring>
#include <windows.h>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const HWND window = FindWindowA(nullptr, argv[2]);
    if (!window) {
        std::puts("no window");
        return 1;
    }
    if (std::strcmp(argv[1], "restore") == 0) {
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        return 0;
    }
    if (IsIconic(window)) {
        std::puts("minimized");
        return 0;
    }
    RECT rect{};
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    return 0;
}

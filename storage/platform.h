// The few file-system and process facts that differ between Windows and POSIX
// systems, declared once. Each is defined in the platform's own file
// (<name>_posix.cpp or <name>_win.cpp), which the build picks: no other storage file
// tests the platform.
#pragma once

#include <string>

namespace calend::platform {

// The separator a folder path is written with here ('/'; on Windows '\'), and
// whether `c` ends a folder's name (on Windows '/' does too).
char nativeSeparator();
bool isSeparator(char c);

// The system's error number for "a file of that name is there already" (EEXIST;
// on Windows ERROR_FILE_EXISTS).
int fileExistsError();

// What the system says of a runtime number beyond its own text: outside Windows a
// number from kSystemErrorBase on is an errno, told by its description; empty
// otherwise (Windows numbers are the classic ones as they stand).
std::string systemTextOfCode(int code);

// A system's description without the trailing blanks, line breaks and full stops
// system texts often end in: the error box adds its own full stop. (Shared, not
// platform-specific.)
std::string withoutTrailingStops(std::string text);

// This process's id, as the names of its temporary files carry it.
long currentProcessId();

// The calling thread runs only when the program's other threads leave the processor
// free: background work (the recovery copies of a million-row list) never takes it
// from the window's thread while a key is handled. Best effort.
void runThisThreadInBackground();

} // namespace calend::platform

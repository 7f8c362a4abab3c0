// Where the platform finds a program by name, for the classifier of listed texts.
#pragma once

#include <QFileInfo>
#include <QString>

namespace calend {

// Whether the existing file `info` is a program the desktop starts itself rather than
// a document it opens with a handler. On Windows the shell does both alike: false.
bool isStartableProgram(const QFileInfo &info);

// The absolute path of the program a bare name (no folder) stands for, looked up as
// the platform's own shell does but never in the working folder (nor through empty or
// relative PATH entries, which mean it); empty when there is none.
QString findProgram(const QString &name);

} // namespace calend

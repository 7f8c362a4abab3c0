#include "app_identity.h"

#include "widgets/glyphs.h"

#include <QGuiApplication>

namespace calend {

void setApplicationIdentity()
{
    QGuiApplication::setApplicationName(QStringLiteral("P_CALENDARIO"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileId));
    // On Windows the window takes the executable's own icon (Qt's windows show the icon
    // resource IDI_ICON1), the one Explorer and the taskbar show for the program.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        QGuiApplication::setWindowIcon(glyphIcon(Glyph::Calendar));
}

} // namespace calend

#include "app_identity.h"

#include "widgets/glyphs.h"

#include <QGuiApplication>

namespace calend {

void setApplicationIdentity()
{
    QGuiApplication::setApplicationName(QStringLiteral("P_CALENDARIO"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileId));
    QGuiApplication::setWindowIcon(glyphIcon(Glyph::Calendar));
}

} // namespace calend

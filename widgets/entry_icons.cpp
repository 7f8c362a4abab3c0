#include "entry_icons.h"

#include "glyphs.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QStyle>

namespace calend {

namespace {

// Drawn once at the sizes a cell shows, so painting a row copies a picture rather
// than drawing the glyph again.
QIcon drawnOnce(Glyph glyph)
{
    const QIcon drawn = glyphIcon(glyph);
    QIcon icon;
    for (const int side : {16, 24, 32})
        icon.addPixmap(drawn.pixmap(side, side));
    return icon;
}

// Files whose icon is their own rather than their type's.
bool hasOwnIcon(const QString &suffix)
{
    static const QStringList own = {
        QStringLiteral("exe"), QStringLiteral("lnk"),     QStringLiteral("ico"),
        QStringLiteral("url"), QStringLiteral("scr"),     QStringLiteral("cpl"),
        QStringLiteral("msc"), QStringLiteral("desktop"), QStringLiteral("appimage")};
    return own.contains(suffix, Qt::CaseInsensitive);
}

} // namespace

EntryIcons::EntryIcons() : provider_(std::make_unique<QFileIconProvider>()) {}

EntryIcons::~EntryIcons() = default;

const QIcon &EntryIcons::web()
{
    static const QIcon icon = drawnOnce(Glyph::Sites);
    return icon;
}

const QIcon &EntryIcons::missing()
{
    static const QIcon icon = drawnOnce(Glyph::Missing);
    return icon;
}

const QIcon &EntryIcons::folder()
{
    const auto found = icons_.constFind(QStringLiteral("/"));
    if (found != icons_.cend())
        return *found;
    QIcon icon = provider_->icon(QFileIconProvider::Folder);
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return *icons_.insert(QStringLiteral("/"), icon);
}

const QIcon &EntryIcons::file(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    // "." cannot end a suffix, so the keys of types never meet a path's.
    return hasOwnIcon(suffix) ? lookUp(path, path) : lookUp(suffix + QLatin1Char('.'), path);
}

const QIcon &EntryIcons::program(const QString &path)
{
    return lookUp(path, path);
}

const QIcon &EntryIcons::lookUp(const QString &key, const QString &path)
{
    const auto found = icons_.constFind(key);
    if (found != icons_.cend())
        return *found;
    QIcon icon = provider_->icon(QFileInfo(path));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return *icons_.insert(key, icon);
}

} // namespace calend

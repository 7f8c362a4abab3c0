#include "list_drop.h"

#include "storage/cell_text.h"
#include "widgets/cp1252.h"

#include <memory>
#include <QAbstractItemView>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

namespace calend {

namespace {

// Where browsers put a link with its title ("URL\ntitle", a pair per link): Firefox and
// Chromium's format (as Qt names it on X11 and on Windows), and Netscape's older one.
const QStringList kTitledLinkFormats = {
    QStringLiteral("text/x-moz-url"),
    QStringLiteral("application/x-qt-windows-mime;value=\"text/x-moz-url\""),
    QStringLiteral("_NETSCAPE_URL"),
};

// Browsers write the titled link format in UTF-16 (with or without a byte order mark),
// other programs in UTF-8; a NUL ends it.
QString titledLinkText(const QByteArray &bytes)
{
    const bool utf16 = bytes.size() >= 2 && bytes.size() % 2 == 0 &&
                       (bytes.at(1) == '\0' || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"));
    QString text;
    if (utf16) {
        QStringDecoder decode(bytes.startsWith("\xFE\xFF") ? QStringDecoder::Utf16BE
                                                           : QStringDecoder::Utf16LE);
        text = decode(bytes);
    } else {
        text = QString::fromUtf8(bytes);
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.section(QChar(0), 0, 0);
}

bool isWebLink(const QUrl &url)
{
    return url.isValid() && !url.isLocalFile() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

// A line of text that is one web address: with its scheme, or starting "www." (a file's
// URL, which Qt also offers as text, is no web address).
bool isWebLinkText(const QString &line)
{
    static const QRegularExpression link(QStringLiteral(R"(^(?:[A-Za-z][A-Za-z0-9+.-]+://|www\.)\S+$)"),
                                         QRegularExpression::CaseInsensitiveOption);
    return link.match(line).hasMatch() && isWebLink(QUrl::fromUserInput(line));
}

// The link as the list stores it: as written, or percent-encoded when it holds
// characters the file cannot (the same address, in characters it can).
QString storableLink(const QString &text)
{
    if (unencodableCharacters(text).isEmpty())
        return text;
    return QUrl(text, QUrl::TolerantMode).toString(QUrl::FullyEncoded);
}

DroppedEntry linkEntry(const QString &text, const QString &title)
{
    const QUrl url = QUrl::fromUserInput(text);
    QString shownTitle = title.simplified();
    if (shownTitle.isEmpty())
        shownTitle = url.host().isEmpty() ? text : url.host();
    return {shownTitle, storableLink(text)};
}

QList<DroppedEntry> titledLinks(const QMimeData &data)
{
    QList<DroppedEntry> entries;
    for (const QString &format : kTitledLinkFormats) {
        if (!data.hasFormat(format))
            continue;
        QString text = titledLinkText(data.data(format));
        text.remove(QLatin1Char('\r'));
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (qsizetype at = 0; at < lines.size(); at += 2) {
            const QString link = lines.at(at).trimmed();
            if (isWebLink(QUrl(link, QUrl::TolerantMode)))
                entries << linkEntry(link, lines.value(at + 1));
        }
        if (!entries.isEmpty())
            break;
    }
    return entries;
}

QList<DroppedEntry> linkEntries(const QMimeData &data)
{
    QList<DroppedEntry> entries = titledLinks(data);
    if (!entries.isEmpty())
        return entries;
    for (const QUrl &url : data.urls()) {
        if (isWebLink(url))
            entries << linkEntry(url.toString(), {});
    }
    if (!entries.isEmpty() || !data.hasText())
        return entries;
    for (const QString &line : data.text().split(QLatin1Char('\n'))) {
        const QString link = line.trimmed();
        if (isWebLinkText(link))
            entries << linkEntry(link, {});
    }
    return entries;
}

// A file's name without its extension ("Relatório.xlsx": "Relatório"; ".profile" stays);
// a folder's whole name; a drive's root its path.
QString titleOfPath(const QString &path)
{
    const QFileInfo info(path);
    QString name = info.fileName();
    if (name.isEmpty())
        return path;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && !info.isDir())
        name.truncate(dot);
    return name;
}

QList<DroppedEntry> fileEntries(const QMimeData &data)
{
    QList<DroppedEntry> entries;
    for (const QUrl &url : data.urls()) {
        if (!url.isLocalFile())
            continue;
        const QString path = QDir::cleanPath(url.toLocalFile());
        entries << DroppedEntry{titleOfPath(path), QDir::toNativeSeparators(path)};
    }
    return entries;
}

// What the cell filter would take out of a target or change in it.
QString cellUnfitCharacters(const QString &text)
{
    QString found;
    for (const QChar ch : text) {
        const bool unfit =
            ch == QLatin1Char('\r') || ch == QLatin1Char('\n') || ch == QChar(0x1A) || ch == QChar(0xA6);
        if (unfit && !found.contains(ch))
            found += ch;
    }
    return found;
}

class ListDrops : public QObject
{
public:
    ListDrops(QObject *parent, LinkListPage::Kind kind, std::function<void(const QMimeData &)> take)
        : QObject(parent), kind_(kind), take_(std::move(take))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto *drag = static_cast<QDragMoveEvent *>(event);
            if (event->type() == QEvent::DragEnter)
                offered_ = !droppedEntries(*drag->mimeData(), kind_).isEmpty();
            answer(drag, offered_);
            return true;
        }
        case QEvent::DragLeave:
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            const bool offered = !droppedEntries(*drop->mimeData(), kind_).isEmpty();
            answer(drop, offered);
            if (offered) {
                // The source waits for the drop to end (on Windows the file manager is
                // held still): the entries go in, and any refusal is shown, after it.
                auto *copy = new QMimeData;
                for (const QString &format : drop->mimeData()->formats())
                    copy->setData(format, drop->mimeData()->data(format));
                QMetaObject::invokeMethod(
                    this,
                    [this, copy] {
                        const std::unique_ptr<QMimeData> data(copy);
                        take_(*data);
                    },
                    Qt::QueuedConnection);
            }
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // A copy, never a move: the file manager keeps its file, the browser its link.
    static void answer(QDropEvent *event, bool take)
    {
        if (!take) {
            event->ignore();
            return;
        }
        event->setDropAction((event->possibleActions() & Qt::CopyAction) ? Qt::CopyAction : Qt::LinkAction);
        event->accept();
    }

    LinkListPage::Kind kind_;
    std::function<void(const QMimeData &)> take_;
    bool offered_ = false;
};

} // namespace

QList<DroppedEntry> droppedEntries(const QMimeData &data, LinkListPage::Kind kind)
{
    return kind == LinkListPage::Kind::Exec ? fileEntries(data) : linkEntries(data);
}

QString unstorableNameText(const QString &characters, const QString &name)
{
    return QStringLiteral("O nome do arquivo tem caracteres que a lista não pode gravar (%1): %2")
        .arg(characters, name);
}

QString refusalOf(const QList<DroppedEntry> &entries)
{
    for (const DroppedEntry &entry : entries) {
        const QString target = unencodableCharacters(entry.target) + cellUnfitCharacters(entry.target);
        if (!target.isEmpty())
            return unstorableNameText(target, entry.target);
        const QString title = unencodableCharacters(entry.title);
        if (!title.isEmpty())
            return unstorableNameText(title, entry.title);
    }
    return {};
}

void acceptListDrops(QAbstractItemView *grid, LinkListPage::Kind kind,
                     std::function<void(const QMimeData &)> take)
{
    grid->viewport()->setAcceptDrops(true);
    grid->viewport()->installEventFilter(new ListDrops(grid, kind, std::move(take)));
}

} // namespace calend

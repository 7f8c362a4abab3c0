// Files, folders and programs dragged from a file manager onto the exec list, and
// links dragged from a browser (or text holding a web address) onto the sites list,
// become new entries there.
#pragma once

#include "link_list_page.h"

#include <functional>
#include <QList>
#include <QString>

class QAbstractItemView;
class QMimeData;

namespace calend {

struct DroppedEntry
{
    QString title;
    QString target;
};

// The entries a drag offers the list of `kind`, in the order it holds them: for the
// exec list the local files and folders (the full path with the platform's
// separators; the title is the name without its extension, a folder's whole name);
// for the sites list the web links (the title the drag carries with them, else the
// host). None when it offers nothing that list takes.
QList<DroppedEntry> droppedEntries(const QMimeData &data, LinkListPage::Kind kind);

// What the user is told when the list cannot store `name` as it is (`characters`:
// those it cannot hold), the same for a file picked in the dialog and one dropped.
QString unstorableNameText(const QString &characters, const QString &name);

// What the user is told about the first entry the list cannot store as it is: a
// character Windows-1252 lacks, or, in a target, one a cell cannot hold (a target
// changed by the cell filter would name something else). Empty when every one fits.
QString refusalOf(const QList<DroppedEntry> &entries);

// The grid takes drags that offer entries for the list of `kind`, and hands the data
// of each drop to `take`; other drags are turned away as they come in.
void acceptListDrops(QAbstractItemView *grid, LinkListPage::Kind kind,
                     std::function<void(const QMimeData &)> take);

} // namespace calend

// What a launch list's entries show beside their titles: the web's globe for an
// address, the icon of the file, folder or program an entry opens, and a "not found"
// mark, with a tooltip that says so, for a path that is not there or a program name
// the system does not know. Only the rows painted are looked at, each target once
// until the window is activated again or the list reloaded, so a list of a million
// rows loads, scrolls and paints as it does without them.
#pragma once

#include "link_list_page.h"
#include "widgets/entry_icons.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace calend {

class StringGrid;

class EntryLooks : public QObject
{
    Q_OBJECT

public:
    // Shows them in `grid`, which shows the list of `kind`; `parent` outlives the grid's model.
    EntryLooks(LinkListPage::Kind kind, StringGrid *grid, QObject *parent);

    // Off, the grid shows the text alone (as the benchmarks compare).
    void setShown(bool shown);
    // Forgets what was found on disk, and looks again at the rows shown.
    void refresh();
    // The targets looked at on disk (or in PATH) so far.
    int lookups() const { return lookups_; }

private:
    enum class Kind
    {
        None,
        Web,
        File,
        Folder,
        Program,
        Missing
    };
    struct Look
    {
        Kind kind = Kind::None;
        QString path;
    };

    QVariant extra(int col, int row, int role);
    const Look &lookOf(const QString &target);
    Look lookAt(const QString &target) const;

    LinkListPage::Kind list_;
    QPointer<StringGrid> grid_;
    bool shown_ = true;
    int lookups_ = 0;
    QHash<QString, Look> looks_;
    EntryIcons icons_;
};

} // namespace calend

/*
 * Turns the shared grid page into one of two lists of titles and targets, with the kind choosing
 * the names, the file and the extra browse button. Buttons, double clicks and dropped data lead to
 * open, browse and takeDrop. Opening changes no cell: it emits the target and leaves the launch to
 * whoever receives the signal. Browsing and dropping write through the history, after checking
 * that the text can be stored. The target is in column 1 of the current row, the title in column
 * 0.
 */
#include "link_list_page.h"

#include "entry_looks.h"
#include "find_field.h"
#include "grid_keys.h"
#include "list_drop.h"
#include "system/path_rules.h"
#include "table_history.h"
#include "widgets/cp1252.h"
#include "widgets/file_open_dialog.h"
#include "widgets/string_grid.h"
#include "widgets/tool_button.h"

#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

namespace {

// What tells the two lists apart: their design names and their file.
struct ListNames
{
    const char *page;
    const char *panel;
    const char *grid;
    const char *buttonPrefix; // "BU_<prefix>_MAIS", ...
    Page file;
};

constexpr ListNames kSitesNames = {"TS_SITE", "Panel2", "GRID_SITES", "BU_SITE", Page::Sites};
constexpr ListNames kExecNames = {"TS_EXEC", "Panel3", "GRID_EXEC", "BU_EXEC", Page::Exec};

// Returns one of two constants that live as long as the program, which lets the base class keep
// the bare prefix pointer.
const ListNames &namesOf(LinkListPage::Kind kind)
{
    return kind == LinkListPage::Kind::Sites ? kSitesNames : kExecNames;
}

// A double click with the left button anywhere on the grid opens the current
// entry: on a cell, on the empty area below the rows, on the heading row (the
// header) or inside an open cell editor. Installed on the grid's viewport, it
// follows the editors that open there. No double click opens a cell editor.
class DoubleClickOpens : public QObject
{
public:
    DoubleClickOpens(QObject *parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A cell editor opens as a child of the viewport and receives its own mouse events, so it
        // needs the filter too.
        if (event->type() == QEvent::ChildAdded) {
            if (auto *editor = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                editor->installEventFilter(this);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Only the left button opens the entry, but a double click with another button is
            // swallowed as well.
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// "Intebase" is spelt as the list has always shown it.
QStringList browseFilters()
{
    return {QStringLiteral("Todos arquivos|*.*"), QStringLiteral("Arquivos CSV / TXT|*.CSV;*.TXT"),
            QStringLiteral("Intebase / Firebird|*.FDB;*.GDB"), QStringLiteral("Arquivos DB/DBF|*.DB;*.DBF"),
            QStringLiteral("Excel|*.xls;*.xlsx")};
}

// Both lists head their targets "Sites", as they always have.
std::unique_ptr<TableDocument> listDocument(const DataFolder &folder, Page file)
{
    // The lambda holds the folder by reference and asks for the path whenever it is called, so the
    // folder must outlive the document.
    return std::make_unique<TableDocument>(
        [&folder, file] { return folder.path(file); },
        TableShape{2, 2, 1, {toCp1252(QStringLiteral("Título")), toCp1252(QStringLiteral("Sites"))}});
}

} // namespace

// The base class is built before kind_ is set, so its arguments are looked up from the parameter.
LinkListPage::LinkListPage(Kind kind, const DataFolder &folder, FileOpenDialog *dialog, QWidget *parent)
    : GridPage(
          namesOf(kind).page, listDocument(folder, namesOf(kind).file), namesOf(kind).panel,
          namesOf(kind).buttonPrefix, [this] { open(); }, parent),
      kind_(kind), dialog_(dialog)
{
    GRID->setObjectName(QLatin1String(namesOf(kind).grid));
    // Buttons are placed in the order they are made, so this one has to come before save: browse
    // starts at 104, save at 136 and open at 168. On the sites list save starts at 104.
    if (kind == Kind::Exec) {
        BU_PESQ = barButton("_PESQ", QStringLiteral("Procurar Arquivos DB / DBF"), Glyph::Browse);
        onClick(BU_PESQ, [this] { browse(); });
    }
    BU_SALVA = saveButton();
    BU_ABRE = barButton("_ABRE", QStringLiteral("Abre o registro atual"), Glyph::Open);
    describeKeys(BU_ABRE, openKeys(), QStringLiteral("na tabela"));
    onClick(BU_ABRE, [this] { open(); });
    // Tab goes through the buttons in the order they are shown, then into the grid.
    chainTabOrder({BU_MAIS, BU_SOBE, BU_DESCE, BU_PESQ, BU_SALVA, BU_ABRE, GRID});

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel);
    layout->addWidget(E_PROCURA);
    layout->addWidget(GRID, 1);

    auto *opens = new DoubleClickOpens(GRID, [this] { guard([this] { open(); }); });
    GRID->viewport()->installEventFilter(opens);
    // The header has a viewport of its own, so the filter on the grid's would miss double clicks
    // on the heading row.
    GRID->horizontalHeader()->viewport()->installEventFilter(opens);
    new EntryLooks(kind, GRID, this);
    // The dropped data is deleted once this callback returns, so takeDrop copies what it needs
    // into rows.
    acceptListDrops(GRID, kind, [this](const QMimeData &data) { guard([this, &data] { takeDrop(data); }); });
}

void LinkListPage::finishCreation()
{
    GRID->setColWidth(0, 180);
    GRID->setColWidth(1, 900);
    setCurrentRow(1);
}

void LinkListPage::showAction()
{
    document()->load();
    emit settingsChanged();
}

QString LinkListPage::title() const
{
    // Goes by the object name, so renaming the sites page object would turn its title into
    // "Executar".
    return objectName() == QLatin1String(kSitesNames.page) ? QStringLiteral("Sites")
                                                           : QStringLiteral("Executar");
}

void LinkListPage::open()
{
    if (currentRow() < 1)
        setCurrentRow(1);
    if (!document()->isEntryRow(currentRow()))
        return;
    const std::string_view target = document()->table().cell(1, currentRow());
    // The target is only a view of the cell's text. It is converted to a QString of its own before
    // the signal goes out, so a receiver may change the table.
    if (!target.empty())
        emit openRequested(fromCp1252(target));
}

void LinkListPage::browse()
{
    if (!dialog_ || !document()->isEntryRow(currentRow()))
        return;
    const QString target = fromCp1252(document()->table().cell(1, currentRow()));
    dialog_->filters = browseFilters();
    dialog_->filterIndex = 1;
    if (!target.isEmpty()) {
        const BrowsePreset preset = browsePreset(target);
        dialog_->fileName = preset.fileName;
        dialog_->initialDir = preset.folder;
    }
    if (!dialog_->execute(window()))
        return;
    // Checked before the cell is touched: a name with characters the list cannot store is reported
    // and the old target stays.
    const QString unstorable = unencodableCharacters(dialog_->fileName);
    if (!unstorable.isEmpty()) {
        reportError(unstorableNameText(unstorable, dialog_->fileName));
        return;
    }
    // Sealing before and after keeps the picked name apart from other edits of the cell, as an
    // undo step of its own.
    history().seal();
    history().editCell(1, currentRow(), toCp1252(dialog_->fileName));
    history().seal();
}

void LinkListPage::takeDrop(const QMimeData &data)
{
    const QList<DroppedEntry> entries = droppedEntries(data, kind_);
    if (entries.isEmpty())
        return;
    // One unfit entry refuses the whole drop, before any row is inserted.
    const QString refusal = refusalOf(entries);
    if (!refusal.isEmpty()) {
        reportError(refusal);
        return;
    }
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(entries.size()));
    for (const DroppedEntry &entry : entries)
        rows.push_back({toCp1252(entry.title), toCp1252(entry.target)});
    const int fixed = document()->table().fixedRows();
    // With one heading row, a current row of 0 gives max(0, 0) + 1 = 1, the first place below the
    // heading; a current row of 3 gives 4.
    history().insertRows(std::max(currentRow(), fixed - 1) + 1, rows);
}

BrowsePreset browsePreset(const QString &target)
{
    // Stops just after the last separator: "/a/b.txt" splits at 3 into "b.txt" and "/a/". A target
    // that ends in a separator gives an empty file name.
    qsizetype split = target.size();
    while (split > 0 && !isPathSeparator(target[split - 1]))
        --split;
    return {target.mid(split), target.left(split)};
}

} // namespace calend

#include "link_list_page.h"

#include "grid_keys.h"
#include "row_edits.h"
#include "storage/errors.h"
#include "storage/table_file.h"
#include "system/path_rules.h"
#include "table_history.h"
#include "text_font.h"
#include "widgets/cp1252.h"
#include "widgets/file_open_dialog.h"
#include "widgets/glyphs.h"
#include "widgets/grid_model.h"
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

constexpr int kButtonTop = 3;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 26;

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
        if (event->type() == QEvent::ChildAdded) {
            if (auto *editor = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
                editor->installEventFilter(this);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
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

QToolButton *listButton(QFrame *panel, const ListNames &names, const char *suffix, const QString &hint,
                        Glyph glyph, int &left)
{
    const QByteArray name = QByteArray(names.buttonPrefix) + suffix;
    QToolButton *button = makeToolButton(panel, name.constData(), hint, glyphIcon(glyph),
                                         QRect(left, kButtonTop, kButtonWidth, kButtonHeight));
    left += kButtonWidth;
    return button;
}

} // namespace

LinkListPage::LinkListPage(Kind kind, const DataFolder &folder, FileOpenDialog *dialog, QWidget *parent)
    : PageWidget(namesOf(kind).page, parent), Panel(makeButtonBar(this, namesOf(kind).panel, 33)),
      GRID(new StringGrid(2, 2, 1, this)), dialog_(dialog),
      file_([&folder, file = namesOf(kind).file] { return folder.path(file); })
{
    const ListNames &names = namesOf(kind);
    GRID->setObjectName(QLatin1String(names.grid));

    int left = 8;
    // "BVaixo" is the hint the lists have always shown.
    BU_MAIS = listButton(Panel, names, "_MAIS", QStringLiteral("Adiciona mais linhas"), Glyph::AddRow, left);
    BU_SOBE = listButton(Panel, names, "_SOBE", QStringLiteral("Move para Cima"), Glyph::MoveUp, left);
    BU_DESCE = listButton(Panel, names, "_DESCE", QStringLiteral("Move para BVaixo"), Glyph::MoveDown, left);
    if (kind == Kind::Exec)
        BU_PESQ = listButton(Panel, names, "_PESQ", QStringLiteral("Procurar Arquivos DB / DBF"),
                             Glyph::Browse, left);
    BU_SALVA = listButton(Panel, names, "_SALVA", QStringLiteral("Salva a tabela"), Glyph::Save, left);
    BU_ABRE = listButton(Panel, names, "_ABRE", QStringLiteral("Abre o registro atual"), Glyph::Open, left);
    showKeysInHint(BU_SALVA, saveKeys());
    const QString inGrid = QStringLiteral("na tabela");
    describeKeys(BU_MAIS, {addKeys()}, inGrid);
    describeKeys(BU_SOBE, {moveUpKeys()}, inGrid);
    describeKeys(BU_DESCE, {moveDownKeys()}, inGrid);
    describeKeys(BU_SALVA, {saveKeys()});
    describeKeys(BU_ABRE, openKeys(), inGrid);
    setMainControl(GRID);
    // Tab goes through the buttons in the order they are shown, then into the grid.
    QWidget *previous = BU_MAIS;
    for (QWidget *next :
         {static_cast<QWidget *>(BU_SOBE), static_cast<QWidget *>(BU_DESCE), static_cast<QWidget *>(BU_PESQ),
          static_cast<QWidget *>(BU_SALVA), static_cast<QWidget *>(BU_ABRE), static_cast<QWidget *>(GRID)}) {
        if (next == nullptr)
            continue;
        setTabOrder(previous, next);
        previous = next;
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel);
    layout->addWidget(GRID, 1);

    onClick(BU_MAIS, [this] { addRow(); });
    onClick(BU_SOBE, [this] { moveUp(); });
    onClick(BU_DESCE, [this] { moveDown(); });
    if (BU_PESQ)
        onClick(BU_PESQ, [this] { browse(); });
    onClick(BU_SALVA, [this] { save(); });
    onClick(BU_ABRE, [this] { open(); });

    history_ = std::make_unique<TableHistory>(GRID->table());
    GRID->setSelectAction([this](int, int row) {
        if (row != LINHA)
            history_->seal();
        LINHA = row;
    });
    GRID->cellModel()->setEditHandler(
        [this](int col, int row, std::string_view text) { history_->editCell(col, row, text); });
    connect(GRID, &StringGrid::editorOpened, this, [this] { history_->seal(); });
    followEditsOf(GRID->cellModel());
    const auto guarded = [this](void (LinkListPage::*action)()) {
        return [this, action] {
            guard([this, action] { (this->*action)(); });
        };
    };
    installGridKeys(GRID, {guarded(&LinkListPage::open), guarded(&LinkListPage::addRow),
                           guarded(&LinkListPage::moveUp), guarded(&LinkListPage::moveDown),
                           guarded(&LinkListPage::deleteRow), guarded(&LinkListPage::undo),
                           guarded(&LinkListPage::redo)});
    connect(GRID, &StringGrid::unencodableTyped, this, &LinkListPage::rememberUnstorable);
    auto *opens = new DoubleClickOpens(GRID, [this] { guard([this] { open(); }); });
    GRID->viewport()->installEventFilter(opens);
    GRID->horizontalHeader()->viewport()->installEventFilter(opens);
    markClean();
}

LinkListPage::~LinkListPage() = default;

void LinkListPage::finishCreation()
{
    GRID->setColWidth(0, 180);
    GRID->setColWidth(1, 900);
    LINHA = 1;
}

bool LinkListPage::isEntryRow(int row) const
{
    return row >= 1 && row < GRID->table().rowCount();
}

void LinkListPage::showAction()
{
    reload();
    emit settingsChanged();
}

// Cut to the heading row and one entry, load the file, write the headings.
void LinkListPage::reload()
{
    CellTable &table = GRID->table();
    table.setColCount(2);
    table.setRowCount(2);
    history_->clear();
    loadStoredTable(file_, table, [&table] { writeHeadings(table); });
}

// Both lists head their targets "Sites", as they always have.
void LinkListPage::writeHeadings(CellTable &table)
{
    table.setCell(0, 0, toCp1252(QStringLiteral("Título")));
    table.setCell(1, 0, toCp1252(QStringLiteral("Sites")));
}

// What the list holds before anything is typed: the headings and one empty entry.
std::string LinkListPage::freshContents() const
{
    CellTable table(2, 2, 1);
    writeHeadings(table);
    return formatTable(table);
}

bool LinkListPage::save()
{
    if (!readyToSave(file_, [this] { reload(); }))
        return false;
    saveStored(file_, [this](const std::filesystem::path &file) { return GRA_TABELA(GRID->table(), file); });
    history_->clear();
    return true;
}

QString LinkListPage::title() const
{
    return objectName() == QLatin1String(kSitesNames.page) ? QStringLiteral("Sites")
                                                           : QStringLiteral("Executar");
}

std::function<PageWidget::Unsaved()> LinkListPage::takeUnsaved() const
{
    return [table = detachedCopy(GRID->table())] {
        std::string stored = formatTable(*table);
        std::string utf8 = cp1252ToUtf8(stored);
        return Unsaved{std::move(stored), std::move(utf8)};
    };
}

void LinkListPage::restoreUnsavedText(const QString &text)
{
    history_->clear();
    parseTable(GRID->table(), toCp1252(text));
}

void LinkListPage::followFileOnDisk()
{
    followStored(file_, [this] { reload(); });
}

void LinkListPage::discardEdits()
{
    reload();
    if (file_.exists())
        return;
    // Without a file the cut list still shows its first entry as typed.
    GRID->table().clearRow(1);
    markClean();
}

std::uint64_t LinkListPage::contentsRevision() const
{
    return GRID->table().revision();
}

std::string LinkListPage::contentsToStore() const
{
    return formatTable(GRID->table());
}

void LinkListPage::setTextFont(int points, const QString &family)
{
    calend::setTextFont(*GRID, points, family);
    GRID->setDefaultRowHeight(points + 10);
}

void LinkListPage::addRow()
{
    history_->appendRow();
}

void LinkListPage::deleteRow()
{
    if (isEntryRow(LINHA))
        history_->removeRow(LINHA);
}

void LinkListPage::undo()
{
    history_->undo();
}

void LinkListPage::redo()
{
    history_->redo();
}

void LinkListPage::moveUp()
{
    if (LINHA < 2 || !isEntryRow(LINHA))
        return;
    LINHA = history_->moveRow(LINHA, -1);
}

void LinkListPage::moveDown()
{
    if (!isEntryRow(LINHA) || LINHA > GRID->table().rowCount() - 2)
        return;
    LINHA = history_->moveRow(LINHA, +1);
}

void LinkListPage::open()
{
    if (LINHA < 1)
        LINHA = 1;
    if (!isEntryRow(LINHA))
        return;
    const std::string_view target = GRID->table().cell(1, LINHA);
    if (!target.empty())
        emit openRequested(fromCp1252(target));
}

void LinkListPage::browse()
{
    if (!dialog_ || !isEntryRow(LINHA))
        return;
    const QString target = fromCp1252(GRID->table().cell(1, LINHA));
    dialog_->filters = browseFilters();
    dialog_->filterIndex = 1;
    if (!target.isEmpty()) {
        const BrowsePreset preset = browsePreset(target);
        dialog_->fileName = preset.fileName;
        dialog_->initialDir = preset.folder;
    }
    if (!dialog_->execute(window()))
        return;
    const QString unstorable = unencodableCharacters(dialog_->fileName);
    if (!unstorable.isEmpty()) {
        reportError(QStringLiteral("O nome do arquivo tem caracteres que a lista não pode gravar (%1): %2")
                        .arg(unstorable, dialog_->fileName));
        return;
    }
    history_->seal();
    history_->editCell(1, LINHA, toCp1252(dialog_->fileName));
    history_->seal();
}

BrowsePreset browsePreset(const QString &target)
{
    qsizetype split = target.size();
    while (split > 0 && !isPathSeparator(target[split - 1]))
        --split;
    return {target.mid(split), target.left(split)};
}

} // namespace calend

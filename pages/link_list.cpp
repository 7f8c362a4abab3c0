/*
 * Keeps lists of titles and targets in two-column grids, each with its own table file, and builds
 * the pages that show them. A constant record per list points at the window's members, so one
 * builder serves both lists. The window's click and show methods pass each request on to the
 * LinkList of that page. The grid's selection and LinkList share one current-row field of the
 * window: selecting a cell writes it, and the moves and open both read and write it. Showing a
 * page reloads its table from the file, and save writes the table back.
 */
#include "link_list.h"

#include "app/U_CALENDARIO.h"
#include "pages/row_edits.h"
#include "storage/table_file.h"
#include "system/shell_open.h"
#include "widgets/cp1252.h"
#include "widgets/glyphs.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"
#include "widgets/tool_button.h"

#include <QEvent>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace calend {

namespace {

constexpr int kButtonTop = 3;
constexpr int kButtonWidth = 32;
constexpr int kButtonHeight = 26;

// A double click anywhere on the grid, on a cell or on the empty area below the
// rows, opens the current entry.
class DoubleClickOpens : public QObject
{
public:
    DoubleClickOpens(QObject *parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action))
    {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true ends the event here, so the viewport does not handle the double click as
        // well.
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

// Each entry is a label, a bar and the patterns, with semicolons between patterns. The dialog
// picks one by index, so the order counts.
QStringList browseFilters()
{
    return {QStringLiteral("Todos arquivos|*.*"), QStringLiteral("Arquivos CSV / TXT|*.CSV;*.TXT"),
            QStringLiteral("Intebase / Firebird|*.FDB;*.GDB"), QStringLiteral("Arquivos DB/DBF|*.DB;*.DBF"),
            QStringLiteral("Excel|*.xls;*.xlsx")};
}

bool isPathSeparator(QChar ch)
{
#ifdef _WIN32
    // The colon counts on Windows so that "C:notas.txt" splits into "C:" and "notas.txt".
    // Elsewhere a colon or backslash can be part of a file name.
    return ch == QLatin1Char('\\') || ch == QLatin1Char('/') || ch == QLatin1Char(':');
#else
    return ch == QLatin1Char('/');
#endif
}

} // namespace

// Keeps references and the bare file name pointer, copying nothing: the window, the grid, the row
// field and the text must all outlive this object.
LinkList::LinkList(TF_CALENDARIO &window, StringGrid &grid, std::int32_t &currentRow, const char *fileName)
    : window_(window), grid_(grid), row_(currentRow), fileName_(fileName)
{}

bool LinkList::isEntryRow(int row) const
{
    // Row 0 is the heading. With a row count of 4 the entries are rows 1 to 3.
    return row >= 1 && row < grid_.table().rowCount();
}

void LinkList::show()
{
    CellTable &table = grid_.table();
    table.setColCount(2);
    table.setRowCount(2);
    std::error_code ignored;
    const std::filesystem::path file = window_.dataFile(fileName_);
    // The overload with an error code returns false instead of throwing when the path cannot be
    // examined. A missing or unreachable file therefore leaves the table at the heading and one
    // entry.
    if (std::filesystem::exists(file, ignored))
        LER_TABELA(table, file);
    // Written after the load, so these headings replace whatever the file put in row 0.
    table.setCell(0, 0, toCp1252(QStringLiteral("Título")));
    table.setCell(1, 0, toCp1252(QStringLiteral("Sites")));
}

void LinkList::addRow()
{
    appendEmptyRow(grid_.table());
}

void LinkList::moveUp()
{
    // Row 1 has only the heading above it, so moving up starts at row 2.
    if (row_ < 2 || !isEntryRow(row_))
        return;
    // Both directions pass the upper row of the pair: moving row 3 up passes 2, and so does moving
    // row 2 down.
    exchangeRows(grid_.table(), row_ - 1);
    row_ = row_ - 1;
    grid_.table().selectRow(row_);
}

void LinkList::moveDown()
{
    // With a row count of 4 the last entry is row 3: 3 is greater than 2 and stays put, while row
    // 2 may still move.
    if (!isEntryRow(row_) || row_ > grid_.table().rowCount() - 2)
        return;
    exchangeRows(grid_.table(), row_);
    row_ = row_ + 1;
    grid_.table().selectRow(row_);
}

void LinkList::save()
{
    GRA_TABELA(grid_.table(), window_.dataFile(fileName_));
}

void LinkList::open(ShellOpener &shell)
{
    // row_ refers to the window's field, so this fallback also changes the current row that later
    // clicks work on.
    if (row_ < 1)
        row_ = 1;
    if (!isEntryRow(row_))
        return;
    const std::string &target = grid_.table().cell(1, row_);
    if (!target.empty())
        shell.open(fromCp1252(target));
}

// An empty target leaves the dialog's file name and folder as they were before the call. The cell
// is written only when the dialog returns true.
void LinkList::browse(FileOpenDialog &dialog)
{
    if (!isEntryRow(row_))
        return;
    const QString target = fromCp1252(grid_.table().cell(1, row_));
    dialog.filters = browseFilters();
    dialog.filterIndex = 1;
    if (!target.isEmpty()) {
        const BrowsePreset preset = browsePreset(target);
        dialog.fileName = preset.fileName;
        dialog.initialDir = preset.folder;
    }
    if (dialog.execute(&window_))
        grid_.table().setCell(1, row_, toCp1252(dialog.fileName));
}

BrowsePreset browsePreset(const QString &target)
{
    // Walks back from the end to just after the last separator. For "/dados/a.csv" the split stops
    // at 7, giving "a.csv" and "/dados/" with its closing separator. Without a separator it
    // reaches 0: the whole text is the file name and the folder is empty.
    qsizetype split = target.size();
    while (split > 0 && !isPathSeparator(target[split - 1]))
        --split;
    return {target.mid(split), target.left(split)};
}

namespace {

// What tells the two lists apart: their names, the window's members and the file.
struct ListPage
{
    const char *prefix; // of the button names: "BU_<prefix>_MAIS", ...
    const char *pageName;
    const char *panelName;
    const char *gridName;
    // These are pointers to members: they name a field of the window class, not of one window, and
    // take effect only when joined to an object, as in window.*list.page.
    QWidget *TF_CALENDARIO::*page;
    QFrame *TF_CALENDARIO::*panel;
    StringGrid *TF_CALENDARIO::*grid;
    QToolButton *TF_CALENDARIO::*add;
    QToolButton *TF_CALENDARIO::*up;
    QToolButton *TF_CALENDARIO::*down;
    QToolButton *TF_CALENDARIO::*browse; // the exec list only
    QToolButton *TF_CALENDARIO::*save;
    QToolButton *TF_CALENDARIO::*open;
    std::int32_t TF_CALENDARIO::*currentRow;
    void (TF_CALENDARIO::*selectCell)(int, int);
    void (TF_CALENDARIO::*openClick)();
    const char *fileName;
};

// Filled by position. Neighbours such as add, up and down share a type, so swapping two of them
// compiles and puts the wrong button in a window field.
const ListPage kSitesPage = {"SITE",
                             "TS_SITE",
                             "Panel2",
                             "GRID_SITES",
                             &TF_CALENDARIO::TS_SITE,
                             &TF_CALENDARIO::Panel2,
                             &TF_CALENDARIO::GRID_SITES,
                             &TF_CALENDARIO::BU_SITE_MAIS,
                             &TF_CALENDARIO::BU_SITE_SOBE,
                             &TF_CALENDARIO::BU_SITE_DESCE,
                             nullptr,
                             &TF_CALENDARIO::BU_SITE_SALVA,
                             &TF_CALENDARIO::BU_SITE_ABRE,
                             &TF_CALENDARIO::LINHA_SITE,
                             &TF_CALENDARIO::GRID_SITESSelectCell,
                             &TF_CALENDARIO::BU_SITE_ABREClick,
                             "CALENDARIO_SITES.TXT"};

const ListPage kExecPage = {"EXEC",
                            "TS_EXEC",
                            "Panel3",
                            "GRID_EXEC",
                            &TF_CALENDARIO::TS_EXEC,
                            &TF_CALENDARIO::Panel3,
                            &TF_CALENDARIO::GRID_EXEC,
                            &TF_CALENDARIO::BU_EXEC_MAIS,
                            &TF_CALENDARIO::BU_EXEC_SOBE,
                            &TF_CALENDARIO::BU_EXEC_DESCE,
                            &TF_CALENDARIO::BU_EXEC_PESQ,
                            &TF_CALENDARIO::BU_EXEC_SALVA,
                            &TF_CALENDARIO::BU_EXEC_ABRE,
                            &TF_CALENDARIO::LINHA_EXEC,
                            &TF_CALENDARIO::GRID_EXECSelectCell,
                            &TF_CALENDARIO::BU_EXEC_ABREClick,
                            "CALENDARIO_EXEC.TXT"};

} // namespace

// The caller owns the returned LinkList, while the widgets belong to the page handed to PC_GERAL.
// The LinkList refers to the grid, so it must not be used once the page is deleted.
std::unique_ptr<LinkList> buildLinkListPage(TF_CALENDARIO &window, LinkListKind kind)
{
    const ListPage &list = kind == LinkListKind::Sites ? kSitesPage : kExecPage;
    auto *page = new QWidget;
    page->setObjectName(QLatin1String(list.pageName));
    QFrame *panel = makeButtonBar(page, list.panelName, 33);
    auto *grid = new StringGrid(2, 2, 1, page);
    grid->setObjectName(QLatin1String(list.gridName));
    window.*list.page = page;
    window.*list.panel = panel;
    window.*list.grid = grid;

    // Each button moves this on by 32. On the sites list save and open start at 104 and 136; on
    // the exec list browse takes 104 and pushes them to 136 and 168.
    int left = 8;
    const auto button = [&](QToolButton *TF_CALENDARIO::*member, const char *suffix, const QString &hint,
                            Glyph glyph) {
        const QByteArray name = QByteArray("BU_") + list.prefix + suffix;
        window.*member = makeToolButton(panel, name.constData(), hint, glyphIcon(glyph),
                                        QRect(left, kButtonTop, kButtonWidth, kButtonHeight));
        left += kButtonWidth;
    };
    button(list.add, "_MAIS", QStringLiteral("Adiciona mais linhas"), Glyph::AddRow);
    button(list.up, "_SOBE", QStringLiteral("Move para Cima"), Glyph::MoveUp);
    button(list.down, "_DESCE", QStringLiteral("Move para BVaixo"), Glyph::MoveDown);
    // The sites record holds a null member pointer here, which must not be applied to the window.
    if (list.browse)
        button(list.browse, "_PESQ", QStringLiteral("Procurar Arquivos DB / DBF"), Glyph::Browse);
    button(list.save, "_SALVA", QStringLiteral("Salva a tabela"), Glyph::Save);
    button(list.open, "_ABRE", QStringLiteral("Abre o registro atual"), Glyph::Open);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    // The stretch of 1 gives the grid all the height the bar leaves.
    layout->addWidget(grid, 1);
    window.PC_GERAL->addPage(page);

    TF_CALENDARIO *w = &window;
    grid->setSelectAction([w, select = list.selectCell](int col, int row) { (w->*select)(col, row); });
    // An item view receives its mouse events on the viewport, so a filter on the grid itself would
    // miss them. The grid is the filter's parent and deletes it.
    grid->viewport()->installEventFilter(
        new DoubleClickOpens(grid, [w, open = list.openClick] { w->guard([w, open] { (w->*open)(); }); }));
    return std::make_unique<LinkList>(window, *grid, window.*list.currentRow, list.fileName);
}

void TF_CALENDARIO::TS_SITEShow()
{
    sites_->show();
    GRA_SISTEMA();
}

void TF_CALENDARIO::TS_EXECShow()
{
    exec_->show();
    GRA_SISTEMA();
}

void TF_CALENDARIO::GRID_SITESSelectCell(int, int row)
{
    // The sites LinkList holds this same field by reference, so its next move or open works on the
    // row selected here.
    LINHA_SITE = row;
}

void TF_CALENDARIO::GRID_EXECSelectCell(int, int row)
{
    LINHA_EXEC = row;
}

void TF_CALENDARIO::BU_SITE_MAISClick()
{
    sites_->addRow();
}

void TF_CALENDARIO::BU_SITE_SOBEClick()
{
    sites_->moveUp();
}

void TF_CALENDARIO::BU_SITE_DESCEClick()
{
    sites_->moveDown();
}

void TF_CALENDARIO::BU_SITE_SALVAClick()
{
    sites_->save();
}

void TF_CALENDARIO::BU_SITE_ABREClick()
{
    sites_->open(*env_.shell);
}

void TF_CALENDARIO::BU_EXEC_MAISClick()
{
    exec_->addRow();
}

void TF_CALENDARIO::BU_EXEC_SOBEClick()
{
    exec_->moveUp();
}

void TF_CALENDARIO::BU_EXEC_DESCEClick()
{
    exec_->moveDown();
}

// Has no sites counterpart, since only the exec record names a browse button.
void TF_CALENDARIO::BU_EXEC_PESQClick()
{
    exec_->browse(*env_.fileDialog);
}

void TF_CALENDARIO::BU_EXEC_SALVAClick()
{
    exec_->save();
}

void TF_CALENDARIO::BU_EXEC_ABREClick()
{
    exec_->open(*env_.shell);
}

} // namespace calend

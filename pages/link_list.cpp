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
        if (event->type() == QEvent::MouseButtonDblClick) {
            action_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

QStringList browseFilters()
{
    return {QStringLiteral("Todos arquivos|*.*"), QStringLiteral("Arquivos CSV / TXT|*.CSV;*.TXT"),
            QStringLiteral("Intebase / Firebird|*.FDB;*.GDB"), QStringLiteral("Arquivos DB/DBF|*.DB;*.DBF"),
            QStringLiteral("Excel|*.xls;*.xlsx")};
}

bool isPathSeparator(QChar ch)
{
#ifdef _WIN32
    return ch == QLatin1Char('\\') || ch == QLatin1Char('/') || ch == QLatin1Char(':');
#else
    return ch == QLatin1Char('/');
#endif
}

} // namespace

LinkList::LinkList(TF_CALENDARIO &window, StringGrid &grid, std::int32_t &currentRow, const char *fileName)
    : window_(window), grid_(grid), row_(currentRow), fileName_(fileName)
{}

bool LinkList::isEntryRow(int row) const
{
    return row >= 1 && row < grid_.table().rowCount();
}

void LinkList::show()
{
    CellTable &table = grid_.table();
    table.setColCount(2);
    table.setRowCount(2);
    std::error_code ignored;
    const std::filesystem::path file = window_.dataFile(fileName_);
    if (std::filesystem::exists(file, ignored))
        LER_TABELA(table, file);
    table.setCell(0, 0, toCp1252(QStringLiteral("Título")));
    table.setCell(1, 0, toCp1252(QStringLiteral("Sites")));
}

void LinkList::addRow()
{
    appendEmptyRow(grid_.table());
}

void LinkList::moveUp()
{
    if (row_ < 2 || !isEntryRow(row_))
        return;
    exchangeRows(grid_.table(), row_ - 1);
    row_ = row_ - 1;
    grid_.table().selectRow(row_);
}

void LinkList::moveDown()
{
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
    if (row_ < 1)
        row_ = 1;
    if (!isEntryRow(row_))
        return;
    const std::string &target = grid_.table().cell(1, row_);
    if (!target.empty())
        shell.open(fromCp1252(target));
}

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
    qsizetype split = target.size();
    while (split > 0 && !isPathSeparator(target[split - 1]))
        --split;
    return {target.mid(split), target.left(split)};
}

std::unique_ptr<LinkList> buildLinkListPage(TF_CALENDARIO &window, LinkListKind kind)
{
    const bool sites = kind == LinkListKind::Sites;
    auto *page = new QWidget;
    page->setObjectName(sites ? QStringLiteral("TS_SITE") : QStringLiteral("TS_EXEC"));
    QFrame *panel = makeButtonBar(page, sites ? "Panel2" : "Panel3", 33);
    auto *grid = new StringGrid(2, 2, 1, page);
    grid->setObjectName(sites ? QStringLiteral("GRID_SITES") : QStringLiteral("GRID_EXEC"));

    int left = 8;
    const auto button = [&](const char *name, const QString &hint, Glyph glyph) {
        QToolButton *made = makeToolButton(panel, name, hint, glyphIcon(glyph),
                                           QRect(left, kButtonTop, kButtonWidth, kButtonHeight));
        left += kButtonWidth;
        return made;
    };
    QToolButton *add = button(sites ? "BU_SITE_MAIS" : "BU_EXEC_MAIS", QStringLiteral("Adiciona mais linhas"),
                              Glyph::AddRow);
    QToolButton *up =
        button(sites ? "BU_SITE_SOBE" : "BU_EXEC_SOBE", QStringLiteral("Move para Cima"), Glyph::MoveUp);
    QToolButton *down = button(sites ? "BU_SITE_DESCE" : "BU_EXEC_DESCE", QStringLiteral("Move para BVaixo"),
                               Glyph::MoveDown);
    QToolButton *browse =
        sites ? nullptr : button("BU_EXEC_PESQ", QStringLiteral("Procurar Arquivos DB / DBF"), Glyph::Browse);
    QToolButton *save =
        button(sites ? "BU_SITE_SALVA" : "BU_EXEC_SALVA", QStringLiteral("Salva a tabela"), Glyph::Save);
    QToolButton *open =
        button(sites ? "BU_SITE_ABRE" : "BU_EXEC_ABRE", QStringLiteral("Abre o registro atual"), Glyph::Open);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel);
    layout->addWidget(grid, 1);
    window.PC_GERAL->addPage(page);

    TF_CALENDARIO *w = &window;
    if (sites) {
        window.TS_SITE = page;
        window.Panel2 = panel;
        window.GRID_SITES = grid;
        window.BU_SITE_MAIS = add;
        window.BU_SITE_SOBE = up;
        window.BU_SITE_DESCE = down;
        window.BU_SITE_SALVA = save;
        window.BU_SITE_ABRE = open;
        grid->setSelectAction([w](int col, int row) { w->GRID_SITESSelectCell(col, row); });
        grid->viewport()->installEventFilter(
            new DoubleClickOpens(grid, [w] { w->guard([w] { w->BU_SITE_ABREClick(); }); }));
        return std::make_unique<LinkList>(window, *grid, window.LINHA_SITE, "CALENDARIO_SITES.TXT");
    }
    window.TS_EXEC = page;
    window.Panel3 = panel;
    window.GRID_EXEC = grid;
    window.BU_EXEC_MAIS = add;
    window.BU_EXEC_SOBE = up;
    window.BU_EXEC_DESCE = down;
    window.BU_EXEC_PESQ = browse;
    window.BU_EXEC_SALVA = save;
    window.BU_EXEC_ABRE = open;
    grid->setSelectAction([w](int col, int row) { w->GRID_EXECSelectCell(col, row); });
    grid->viewport()->installEventFilter(
        new DoubleClickOpens(grid, [w] { w->guard([w] { w->BU_EXEC_ABREClick(); }); }));
    return std::make_unique<LinkList>(window, *grid, window.LINHA_EXEC, "CALENDARIO_EXEC.TXT");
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

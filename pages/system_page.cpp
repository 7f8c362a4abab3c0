#include "system_page.h"

#include "app/U_CALENDARIO.h"
#include "widgets/page_control.h"
#include "widgets/string_grid.h"

#include <QVBoxLayout>

namespace calend {

void buildSystemPage(TF_CALENDARIO &window)
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("TS_SISTEMA"));
    window.TS_SISTEMA = page;

    auto *grid = new StringGrid(kSettingsSize, kSettingsSize, 0, page);
    grid->setObjectName(QStringLiteral("GRID_SISTEMA"));
    grid->setDefaultRowHeight(18);
    // Column numbers: the cells are addressed (column, row).
    QStringList columns;
    for (int col = 0; col < kSettingsSize; ++col)
        columns << QString::number(col);
    grid->setColumnLabels(columns);
    TF_CALENDARIO *w = &window;
    grid->setSelectAction([w](int col, int row) { w->GRID_SITESSelectCell(col, row); });
    window.GRID_SISTEMA = grid;

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid);
    window.PC_GERAL->addPage(page);
}

} // namespace calend

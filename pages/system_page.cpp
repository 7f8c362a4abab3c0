#include "system_page.h"

#include "widgets/string_grid.h"

#include <QVBoxLayout>

namespace calend {

SystemPage::SystemPage(CellTable &settings, QWidget *parent)
    : PageWidget("TS_SISTEMA", parent), GRID_SISTEMA(new StringGrid(settings, this))
{
    GRID_SISTEMA->setObjectName(QStringLiteral("GRID_SISTEMA"));
    GRID_SISTEMA->setDefaultRowHeight(18);
    // Column numbers: the cells are addressed (column, row).
    QStringList columns;
    for (int col = 0; col < settings.colCount(); ++col)
        columns << QString::number(col);
    GRID_SISTEMA->setColumnLabels(columns);
    GRID_SISTEMA->setSelectAction([this](int, int row) { emit rowSelected(row); });
    setMainControl(GRID_SISTEMA);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GRID_SISTEMA);
}

} // namespace calend

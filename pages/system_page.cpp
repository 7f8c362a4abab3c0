/*
 * Shows the data folder in a selectable line above a grid built on the settings table. The folder
 * is kept by reference, so it must outlive the page, and its line stays blank until showAction()
 * runs. A selection in the grid leaves the page as rowSelected.
 */
#include "system_page.h"

#include "storage/data_folder.h"
#include "widgets/string_grid.h"

#include <QLabel>
#include <QVBoxLayout>

namespace calend {

SystemPage::SystemPage(CellTable &settings, const DataFolder &folder, QWidget *parent)
    : PageWidget("TS_SISTEMA", parent), folder_(folder), dataFolder(new QLabel(this)),
      GRID_SISTEMA(new StringGrid(settings, this))
{
    dataFolder->setObjectName(QStringLiteral("dataFolder"));
    dataFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path must not widen the smallest window: what does not fit is in the tooltip.
    dataFolder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    dataFolder->setContentsMargins(4, 2, 4, 2);
    GRID_SISTEMA->setObjectName(QStringLiteral("GRID_SISTEMA"));
    GRID_SISTEMA->setDefaultRowHeight(18);
    // Column numbers: the cells are addressed (column, row).
    QStringList columns;
    for (int col = 0; col < settings.colCount(); ++col)
        columns << QString::number(col);
    GRID_SISTEMA->setColumnLabels(columns);
    // The column is dropped: the signal carries the row alone.
    GRID_SISTEMA->setSelectAction([this](int, int row) { emit rowSelected(row); });
    setMainControl(GRID_SISTEMA);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(dataFolder);
    layout->addWidget(GRID_SISTEMA, 1);
}

void SystemPage::showAction()
{
    // The folder is read again at every call, so a later change of it shows the next time this
    // runs.
    const QString text = QStringLiteral("Pasta dos dados: ") + QString::fromStdString(folder_.text());
    dataFolder->setText(text);
    dataFolder->setToolTip(text);
    dataFolder->setAccessibleName(text);
}

} // namespace calend

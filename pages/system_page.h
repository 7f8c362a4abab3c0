// The system page: the raw settings table, for inspection and editing, under a line
// that says where the data folder is. The grid shows the settings store's own table,
// so what is typed here is what is saved.
#pragma once

#include "page_widget.h"

class QLabel;

namespace calend {

class CellTable;
class DataFolder;
class StringGrid;

class SystemPage : public PageWidget
{
    Q_OBJECT

public:
    SystemPage(CellTable &settings, const DataFolder &folder, QWidget *parent = nullptr);

    // The data folder is fixed by reading the settings, after the page is made.
    void showAction() override;

signals:
    // A cell of the settings grid was selected. The sites list takes its row as
    // its current row: the grid has always shared the sites list's selection.
    void rowSelected(int row);

private:
    const DataFolder &folder_;
    QLabel *dataFolder;
    StringGrid *GRID_SISTEMA;
};

} // namespace calend

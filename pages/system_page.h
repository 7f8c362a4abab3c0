// The system page: the raw settings table, for inspection and editing. The grid
// shows the settings store's own table, so what is typed here is what is saved.
#pragma once

#include "page_widget.h"

namespace calend {

class CellTable;
class StringGrid;

class SystemPage : public PageWidget
{
    Q_OBJECT

public:
    SystemPage(CellTable &settings, QWidget *parent = nullptr);

signals:
    // A cell of the settings grid was selected. The sites list takes its row as
    // its current row: the grid has always shared the sites list's selection.
    void rowSelected(int row);

private:
    StringGrid *GRID_SISTEMA;
};

} // namespace calend

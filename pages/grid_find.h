// Find as you type on a grid page: the find field shows only the rows holding every
// word typed (title or target, case and accents ignored); Return takes the first one,
// Down goes into the grid, Escape shows every row again with the current row kept.
// The rows are only hidden: the table and everything done to it stay whole.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <QObject>

namespace calend {

class FindField;
class RowSearchIndex;
class StringGrid;
class TableDocument;

class GridFind : public QObject
{
    Q_OBJECT

public:
    // `open` is what Return does with the first row found, made the current row; none:
    // the grid takes the keyboard there.
    GridFind(FindField &field, StringGrid &grid, TableDocument &document, std::function<void()> open);
    ~GridFind() override;

private:
    void search();
    void takeFirst();
    void enterGrid();
    void closed();
    // The first entry row shown, or -1.
    int firstShownRow() const;
    void choose(int row);
    // The folded text of the table as it is now; made on first use and after a change.
    const RowSearchIndex &index();

    FindField &field_;
    StringGrid &grid_;
    TableDocument &document_;
    std::function<void()> open_;
    std::unique_ptr<RowSearchIndex> index_;
    std::uint64_t indexRevision_ = 0;
};

} // namespace calend

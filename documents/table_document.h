// A table kept in a table file (the launch lists, the annotations): the document
// owns the CellTable a grid shows through its model, and the current row.
#pragma once

#include "storage/cell_table.h"
#include "stored_document.h"
#include "table_log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace calend {

// What a table is cut to before a load and holds before anything is typed.
struct TableShape
{
    int cols;
    int rows;
    int fixedRows;
    // Written into the first row after every load (Windows-1252); none: left as read.
    std::vector<std::string> headings;
};

class TableDocument : public StoredDocument
{
    Q_OBJECT

public:
    TableDocument(std::function<std::filesystem::path()> path, TableShape shape, QObject *parent = nullptr);

    CellTable &table() { return table_; }
    const CellTable &table() const { return table_; }

    // The current row (LINHA_SITE, LINHA_EXEC, LINHA_ANOTA): follows the table's
    // selection, and may be set apart from it.
    std::int32_t currentRow() const { return currentRow_; }
    void setCurrentRow(std::int32_t row) { currentRow_ = row; }
    // The view that follows the table (a grid's model), told of every change after
    // the recovery copy's log; none for none.
    void showIn(CellTable::Listener *view) { log_.setView(view); }
    // A row below the heading rows.
    bool isEntryRow(int row) const { return row >= shape_.fixedRows && row < table_.rowCount(); }

    // The table in its file's form (its cells hold only what the file can).
    void restoreUnsaved(const QString &text) override;

signals:
    // The selection is about to leave the current row.
    void leavingRow();
    // A row was selected (the current row now).
    void rowChosen(int row);

protected:
    std::string contentsToStore() const override;
    std::uint64_t contentsRevision() const override { return table_.revision(); }
    std::string freshContents() const override;
    std::function<Unsaved()> takeUnsaved() const override;
    void beforeLoad() override;
    LoadReport read(const std::filesystem::path &file) override;
    void afterLoad() override { shapeTable(table_); }
    void resetToFresh() override;
    FileStamp write(const std::filesystem::path &file) override;

    // What a load leaves in `table` whatever the file held (the headings).
    virtual void shapeTable(CellTable &table) const;
    // The table as it is now, for reading on another thread: taking it costs the
    // changes since the last copy, the call rebuilds the table wherever it runs.
    std::function<std::shared_ptr<const CellTable>()> snapshot() const { return log_.snapshot(); }
    // Puts the table text of a copy back.
    void restoreTable(std::string_view stored);
    const TableShape &shape() const { return shape_; }

private:
    TableShape shape_;
    CellTable table_;
    // The table's listener: what a recovery copy needs of it, then the view.
    mutable TableLog log_{table_};
    std::int32_t currentRow_ = 0;
};

} // namespace calend

/*
 * Ties a table to its file and to its recovery copies. Loads and resets cut the table to its shape
 * and put the headings back. For a recovery copy the table is captured on the calling thread, and
 * formatted wherever the returned call runs.
 */
#include "table_document.h"

#include "cp1252.h"
#include "storage/table_file.h"

namespace calend {

TableDocument::TableDocument(std::function<std::filesystem::path()> path, TableShape shape, QObject *parent)
    : StoredDocument(std::move(path), parent), shape_(std::move(shape)),
      table_(shape_.cols, shape_.rows, shape_.fixedRows)
{
    table_.setSelectAction([this](int, int row) {
        // leavingRow goes out while currentRow_ still names the old row: going from 3 to 5, its
        // handlers read 3 and those of rowChosen read 5. Selecting row 5 again emits rowChosen
        // alone.
        if (row != currentRow_)
            emit leavingRow();
        currentRow_ = row;
        emit rowChosen(row);
    });
    markClean();
}

std::string TableDocument::contentsToStore() const
{
    return formatTable(table_);
}

// What the table holds before anything is typed: its shape, as a load leaves it.
std::string TableDocument::freshContents() const
{
    CellTable table(shape_.cols, shape_.rows, shape_.fixedRows);
    shapeTable(table);
    return formatTable(table);
}

void TableDocument::shapeTable(CellTable &table) const
{
    for (std::size_t col = 0; col < shape_.headings.size(); ++col)
        table.setCell(static_cast<int>(col), 0, shape_.headings[col]);
}

std::function<StoredDocument::Unsaved()> TableDocument::takeUnsaved() const
{
    return [take = snapshot()] {
        std::string stored = formatTable(*take());
        // Converted before stored is moved into the result.
        std::string utf8 = cp1252ToUtf8(stored);
        return Unsaved{std::move(stored), std::move(utf8)};
    };
}

void TableDocument::restoreTable(std::string_view stored)
{
    parseTable(table_, stored);
}

void TableDocument::restoreUnsaved(const QString &text)
{
    replaceContents([this, &text] { restoreTable(toCp1252(text)); });
}

void TableDocument::beforeLoad()
{
    table_.setColCount(shape_.cols);
    table_.setRowCount(shape_.rows);
}

LoadReport TableDocument::read(const std::filesystem::path &file)
{
    return LER_TABELA(table_, file);
}

void TableDocument::resetToFresh()
{
    beforeLoad();
    // Heading rows are skipped: with fixedRows 1 and rows 10, rows 1 to 9 are cleared.
    for (int row = shape_.fixedRows; row < shape_.rows; ++row)
        table_.clearRow(row);
    afterLoad();
}

FileStamp TableDocument::write(const std::filesystem::path &file)
{
    return GRA_TABELA(table_, file);
}

} // namespace calend

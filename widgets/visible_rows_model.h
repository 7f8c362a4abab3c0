// The rows a grid shows of its table: all of them, or the heading rows and the rows
// a search found. It only hides: an edit, an added, moved or deleted row reaches the
// table's model as it would without it, and the table stays whole.
#pragma once

#include <functional>
#include <QAbstractProxyModel>
#include <vector>

namespace calend {

class CellTableModel;

class VisibleRowsModel : public QAbstractProxyModel
{
    Q_OBJECT

public:
    // The entry rows a search finds now, ascending.
    using Found = std::function<std::vector<int>()>;
    // Whether an entry row holds what is searched for.
    using Holds = std::function<bool(int row)>;

    explicit VisibleRowsModel(CellTableModel &rows, QObject *parent = nullptr);

    // Shows the heading rows and the rows `found` gives, now and after each reload of
    // the table. Rows added later, and rows that come to hold the search (`holds`), are
    // shown too; a row once shown stays until the next search.
    void showFound(Found found, Holds holds);
    void showAll();
    // Shows a hidden row of the table (the current row: what a row operation acts on
    // is always in sight).
    void reveal(int tableRow);
    bool isFiltered() const { return filtered_; }

    // The table row of a shown row, and the shown row of a table row (-1: hidden).
    int tableRow(int shownRow) const;
    int shownRow(int tableRow) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void collectFound();
    // The first shown row at or after table row `row`.
    int firstShownFrom(int row) const;
    void sourceRowsAboutToBeInserted(int first, int last);
    void sourceRowsInserted();
    void sourceRowsAboutToBeRemoved(int first, int last);
    void sourceRowsRemoved();
    void sourceDataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                           const QList<int> &roles);

    CellTableModel &source_;
    bool filtered_ = false;
    // While filtered: the table rows shown, ascending.
    std::vector<int> shown_;
    Found found_;
    Holds holds_;
    // A change of rows between its two notices: where, and whether it is told.
    struct Pending
    {
        int first = 0;
        int count = 0;
        int shownFirst = 0;
        int shownCount = 0;
    } pending_;
};

} // namespace calend

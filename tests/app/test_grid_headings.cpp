// Which grids draw a heading strip: the launch lists, whose first row is their
// headings, do; the annotations and the settings grid, which have no heading row,
// start with their first row at the top and name their columns only to
// assistive technology.
#include "tests/support/window_fixture.h"
#include "widgets/string_grid.h"

#include <QAccessible>
#include <QAction>
#include <QHeaderView>
#include <QToolButton>

using namespace calend;

namespace {

void show(TF_CALENDARIO &w, const QString &trigger)
{
    if (auto *button = w.findChild<QToolButton *>(trigger))
        button->click();
    else
        ui<QAction>(w, trigger.toLatin1().constData())->trigger();
    QCoreApplication::processEvents();
}

// The names the accessibility clients read for the grid's column headers.
QStringList accessibleColumnNames(QWidget *grid)
{
    QStringList names;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(grid);
    if (!iface || !iface->tableInterface())
        return names;
    for (int child = 0; child < iface->childCount(); ++child) {
        QAccessibleInterface *cell = iface->child(child);
        if (cell && cell->role() == QAccessible::ColumnHeader)
            names << cell->text(QAccessible::Name);
    }
    return names;
}

} // namespace

class TestGridHeadings : public QObject
{
    Q_OBJECT

private slots:
    void gridsWithoutHeadingRowDrawNoStrip_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("grid");
        QTest::addColumn<QStringList>("columns");
        QTest::newRow("annotations") << "BU_ANOTA"
                                     << "GRID_ANOTA" << QStringList{"Título", "Texto"};
        QTest::newRow("system") << "Sistema"
                                << "GRID_SISTEMA" << QStringList{"0", "1", "2", "3", "4", "5"};
    }
    void gridsWithoutHeadingRowDrawNoStrip()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, grid);
        QFETCH(QStringList, columns);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        show(w, trigger);
        auto *view = ui<StringGrid>(w, grid.toLatin1().constData());
        QVERIFY(view->isVisible());
        QVERIFY(view->horizontalHeader()->isHidden());
        // The table's row 0 is the first row shown, at the top of the grid.
        QCOMPARE(view->rowAt(0), 0);
        QCOMPARE(view->rowViewportPosition(0), 0);
        QCOMPARE(view->viewport()->mapTo(view, QPoint(0, 0)).y(), view->frameWidth());
        // Screen readers still hear the column names.
        for (int col = 0; col < columns.size(); ++col)
            QCOMPARE(view->model()->headerData(col, Qt::Horizontal).toString(), columns.at(col));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(view);
        QVERIFY(iface && iface->tableInterface());
        QCOMPARE(iface->tableInterface()->columnDescription(columns.size() - 1), columns.last());
        QCOMPARE(accessibleColumnNames(view), columns);
    }

    void listsKeepTheirHeadingRow_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("grid");
        QTest::newRow("sites") << "BU_SITE"
                               << "GRID_SITES";
        QTest::newRow("exec") << "BU_EXEC"
                              << "GRID_EXEC";
    }
    void listsKeepTheirHeadingRow()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, grid);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        show(w, trigger);
        auto *view = ui<StringGrid>(w, grid.toLatin1().constData());
        QVERIFY(view->horizontalHeader()->isVisible());
        QVERIFY(view->isRowHidden(0));
        QCOMPARE(view->rowAt(0), 1);
    }
};

QTEST_MAIN(TestGridHeadings)
#include "test_grid_headings.moc"

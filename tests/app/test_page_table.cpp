// The page table, the page order and the names the settings keep agree: each
// page's control shows the page at its place in the page control, the settings
// name the page shown, and a start from those settings shows it again.
#include "app/page_table.h"
#include "storage/settings.h"
#include "tests/support/window_fixture.h"
#include "widgets/page_control.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

using namespace calend;

Q_DECLARE_METATYPE(calend::Page)

class TestPageTable : public QObject
{
    Q_OBJECT

private slots:
    void everyPageAgrees_data()
    {
        QTest::addColumn<Page>("page");
        for (const PageEntry &entry : pageTable())
            QTest::newRow(entry.controlName) << entry.page;
    }
    void everyPageAgrees()
    {
        QFETCH(Page, page);
        const PageEntry &entry = pageTable().at(pageIndex(page));
        const QString stored = QString::fromLatin1(storedPageName(page));
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QObject *control = w.findChild<QObject *>(QLatin1String(entry.controlName));
        QVERIFY(control);
        if (auto *button = qobject_cast<QToolButton *>(control))
            button->click();
        else
            qobject_cast<QAction *>(control)->trigger();
        auto *pages = ui<PageControl>(w, "PC_GERAL");
        QCOMPARE(pages->pageCount(), static_cast<int>(kStoredPages.size()));
        QCOMPARE(pages->indexOf(pages->activePage()), static_cast<int>(pageIndex(page)));

        // Its key, Ctrl and its place, chooses it as the control does.
        ui<QToolButton>(w, "BU_CALEND")->click();
        const int number = static_cast<int>(pageIndex(page)) + 1;
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, static_cast<Qt::Key>(Qt::Key_0 + number), Qt::ControlModifier);
        QCOMPARE(pages->indexOf(pages->activePage()), static_cast<int>(pageIndex(page)));

        ui<QAction>(w, "M_PARAM")->trigger();
        QCOMPARE(fileCell(f.readData(QString::fromLatin1(kSettingsFileName)), 4, 0), stored);
        f.window.reset();
        f.start();
        auto *again = ui<PageControl>(*f.window, "PC_GERAL");
        const int shown = again->indexOf(again->activePage());
        // A page the settings have no name for comes back as the calendar.
        const Page expected = storedPage(page).settingsName ? page : Page::Calendar;
        QCOMPARE(shown, static_cast<int>(pageIndex(expected)));
    }
};

QTEST_MAIN(TestPageTable)
#include "test_page_table.moc"

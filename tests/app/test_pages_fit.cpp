// The pages at the window's small sizes: controls placed at fixed positions can
// always be scrolled into view, under a button bar that stays.
#include "tests/support/window_fixture.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"

#include <QAction>
#include <QFrame>
#include <QScrollArea>
#include <QToolButton>

using namespace calend;

namespace {

constexpr int kBarHeight = 41;

QString describe(const QPoint &point)
{
    return QStringLiteral("(%1, %2)").arg(point.x()).arg(point.y());
}

// The visible part of `control` once every scroll area around it has been
// scrolled to it, in `page` coordinates.
// Scrolls every scroll area around `control` to `point` (in the control's
// coordinates); where the point then is on `page`.
QPoint scrolledTo(QWidget *page, QWidget *control, const QPoint &point)
{
    for (QWidget *above = control->parentWidget(); above && above != page; above = above->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(above)) {
            const QPoint inContents = control->mapTo(area->widget(), point);
            // A margin of one: with none the point ends just past the viewport's edge.
            area->ensureVisible(inContents.x(), inContents.y(), 1, 1);
        }
    }
    QCoreApplication::processEvents();
    return control->mapTo(page, point);
}

// The part of `control` not cut by its parents nor by the page, in `page` coordinates.
QRect shownPart(QWidget *page, QWidget *control)
{
    if (control == page)
        return page->rect();
    QRect shown(control->mapTo(page, QPoint(0, 0)), control->size());
    for (QWidget *above = control->parentWidget(); above && above != page; above = above->parentWidget())
        shown &= QRect(above->mapTo(page, QPoint(0, 0)), above->size());
    return shown & page->rect();
}

} // namespace

class TestPagesFit : public QObject
{
    Q_OBJECT

private slots:
    // window size (outer) x control of the parameters page
    void everyParameterCanBeScrolledIntoView_data()
    {
        QTest::addColumn<QString>("step"); // the size step pressed, if any
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("control");
        const struct
        {
            const char *name;
            const char *step;
            QSize size;
        } sizes[] = {{"first start", "", QSize(261, 319)}, {"size step up", "BU_MAIS", QSize(230, 288)}};
        for (const auto &size : sizes) {
            for (const char *control : {"CB_FONTE", "Label1", "CB_FONTEXT", "Label3", "CB_FONTNAME", "Label4",
                                        "CB_AUTORUN", "CB_MINIMIZE", "Label2", "E_DIR_PARAM"})
                QTest::addRow("%s: %s", size.name, control)
                    << QString::fromLatin1(size.step) << size.size << QString::fromLatin1(control);
        }
    }
    void everyParameterCanBeScrolledIntoView()
    {
        QFETCH(QString, step);
        QFETCH(QSize, size);
        QFETCH(QString, control);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, "Parmetros1")->trigger();
        if (!step.isEmpty())
            ui<QToolButton>(w, step.toLatin1().constData())->click();
        QCoreApplication::processEvents();
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), size);
        auto *page = ui<QWidget>(w, "TS_PARAM");
        QCOMPARE(ui<PageControl>(w, "PC_GERAL")->activePage(), page);
        // Narrower than the check boxes' right edge.
        QVERIFY(page->width() < 264 + 225);

        QWidget *target = ui<QWidget>(*page, control.toLatin1().constData());
        // Each corner below the button bar in turn, and the whole control where
        // there is room for it.
        for (const QPoint &corner : {QPoint(0, 0), QPoint(target->width() - 1, target->height() - 1)}) {
            const QPoint shown = scrolledTo(page, target, corner);
            QVERIFY2(shown.y() >= kBarHeight && shownPart(page, target).contains(shown),
                     qPrintable(describe(shown)));
        }
        const QSize room = shownPart(page, target->parentWidget()).size();
        if (target->width() <= room.width() && target->height() <= room.height()) {
            for (QWidget *above = target->parentWidget(); above != page; above = above->parentWidget()) {
                if (auto *area = qobject_cast<QScrollArea *>(above))
                    area->ensureWidgetVisible(target, 0, 0);
            }
            QCoreApplication::processEvents();
            QCOMPARE(shownPart(page, target).size(), target->size());
            QVERIFY(shownPart(page, target).top() >= kBarHeight);
        }
        QVERIFY(target->isVisible());
        // The bar and its save button stay where they are.
        QCOMPARE(ui<QFrame>(w, "Panel4")->mapTo(page, QPoint(0, 0)), QPoint(0, 0));
        QVERIFY(ui<QWidget>(w, "BU_PARAM_SALVA")->isVisible());
    }

    // The buttons pressed from the first start -> the window's outer size; the whole
    // month (arrows, six weeks) and the "Hoje" line are within what the page shows.
    void theCalendarFitsEverySize_data()
    {
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QSize>("size");
        QTest::newRow("first start") << QStringList() << QSize(261, 319);
        QTest::newRow("Diminuir, Aumentar") << QStringList{"BU_MENOS", "BU_MAIS"} << QSize(230, 288);
        QTest::newRow("Diminuir, Calendário") << QStringList{"BU_MENOS", "BU_CALEND"} << QSize(230, 288);
        QTest::newRow("Diminuir, Aumentar twice")
            << QStringList{"BU_MENOS", "BU_MAIS", "BU_MAIS"} << QSize(650, 574);
    }
    void theCalendarFitsEverySize()
    {
        QFETCH(QStringList, buttons);
        QFETCH(QSize, size);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        // A larger window first: the calendar detached by "Diminuir" keeps that size.
        if (!buttons.isEmpty()) {
            w.setWindowWidth(700);
            w.setWindowHeight(600);
            QCoreApplication::processEvents();
        }
        for (const QString &button : buttons)
            ui<QToolButton>(w, button.toLatin1().constData())->click();
        QCoreApplication::processEvents();
        QCOMPARE(QSize(w.windowWidth(), w.windowHeight()), size);
        auto *page = ui<QWidget>(w, "TS_CALEND");
        auto *calendar = ui<MonthCalendar>(w, "CALEND");
        const QRect shown = shownPart(page, calendar).translated(-calendar->mapTo(page, QPoint(0, 0)));
        calendar->grab().save(
            QDir::temp().filePath(QStringLiteral("calendar-%1x%2.png").arg(size.width()).arg(size.height())));
        const struct
        {
            const char *what;
            QRect rect;
        } parts[] = {{"previous month arrow", calendar->scrollArrowRect(-1)},
                     {"next month arrow", calendar->scrollArrowRect(1)},
                     {"month with its six weeks", calendar->firstMonthRect()},
                     {"Hoje line", calendar->todayLineRect()}};
        for (const auto &part : parts) {
            QVERIFY2(shown.contains(part.rect),
                     qPrintable(QStringLiteral("%1 at (%2, %3) %4 x %5 outside %6 x %7")
                                    .arg(QLatin1String(part.what))
                                    .arg(part.rect.x())
                                    .arg(part.rect.y())
                                    .arg(part.rect.width())
                                    .arg(part.rect.height())
                                    .arg(shown.width())
                                    .arg(shown.height())));
        }
    }
};

QTEST_MAIN(TestPagesFit)
#include "test_pages_fit.moc"

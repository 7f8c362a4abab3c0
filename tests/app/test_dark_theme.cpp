// The window under light and dark themes: the text on the design's grey, and
// on the notes memo's tooltip colours, reads at 4.5:1 or more; the lists and the
// calendar keep the theme's own colours. Measured on what the widgets paint.
#include "tests/support/platform.h"
#include "tests/support/window_fixture.h"
#include "widgets/design_colours.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QToolButton>

using namespace calend;

namespace {

// A dark theme as many desktops set it, tooltips white on white included.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::ToolTipBase, Qt::white);
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(127, 127, 127));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    return dark;
}

// The highest contrast between any pixel of `area` and its background: the
// cores of the glyphs are painted in the text colour itself.
double textContrast(const QImage &image, const QRect &area, const QColor &background)
{
    double best = 1.0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
    }
    return best;
}

QImage rendered(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

// Where a widget paints its text.
QRect textArea(QWidget *widget)
{
    if (auto *box = qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        return box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
    }
    return widget->rect();
}

} // namespace

class TestDarkTheme : public QObject
{
    Q_OBJECT

private slots:
    void init() { savedPalette_ = QApplication::palette(); }
    void cleanup() { QApplication::setPalette(savedPalette_); }

    void textOnTheDesignGreyReads_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        for (const bool dark : {false, true}) {
            const char *theme = dark ? "dark" : "light";
            for (const char *control : {"Label1", "Label2", "Label3", "Label4", "CB_AUTORUN", "CB_MINIMIZE"})
                QTest::addRow("%s, %s", theme, control) << dark << "Parmetros1" << control;
        }
    }
    void textOnTheDesignGreyReads()
    {
        QFETCH(bool, dark);
        QFETCH(QString, page);
        QFETCH(QString, control);
        if (dark)
            QApplication::setPalette(darkPalette());
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QAction>(w, page.toLatin1().constData())->trigger();
        QWidget *widget = ui<QWidget>(w, control.toLatin1().constData());
        const QColor grey = widget->palette().color(QPalette::Window);
        QCOMPARE(grey, QColor(212, 208, 201));
        const double contrast = textContrast(rendered(widget), textArea(widget), grey);
        QVERIFY2(contrast >= kReadableContrast, qPrintable(QString::number(contrast)));
    }

    void menuBarItemsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void menuBarItemsRead()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        auto *bar = ui<QMenuBar>(w, "MainMenu1");
        const QImage image = rendered(bar);
        const QColor grey = bar->palette().color(QPalette::Window);
        QCOMPARE(grey, QColor(212, 208, 201));
        for (QAction *action : bar->actions()) {
            const QRect item = bar->actionGeometry(action);
            // The background as painted in the item's corner.
            const QColor background = image.pixelColor(item.topLeft() + QPoint(1, 1));
            const double contrast = textContrast(image, item, background);
            QVERIFY2(contrast >= kReadableContrast,
                     qPrintable(action->text() + QLatin1Char(' ') + QString::number(contrast)));
        }
    }

    // The notes keep the theme's tooltip background; their text reads on it.
    void notesRead_data() { menuBarItemsRead_data(); }
    void notesRead()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        const QPalette colours = ui<QPlainTextEdit>(w, "E_NOTAS")->palette();
        QCOMPARE(colours.color(QPalette::Base), QApplication::palette().color(QPalette::ToolTipBase));
        QVERIFY(contrastRatio(colours.color(QPalette::Text), colours.color(QPalette::Base)) >=
                kReadableContrast);
    }

    // The lists and the calendar paint on the theme's base in the theme's text.
    void listsAndCalendarFollowTheTheme_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("sites") << "GRID_SITES";
        QTest::newRow("annotations") << "GRID_ANOTA";
        QTest::newRow("calendar") << "CALEND";
    }
    void listsAndCalendarFollowTheTheme()
    {
        QFETCH(QString, control);
        QApplication::setPalette(darkPalette());
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QWidget *widget = ui<QWidget>(w, control.toLatin1().constData());
        for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Text})
            QCOMPARE(widget->palette().color(role), darkPalette().color(role));
    }

    // The heading row is drawn by the header: its texts read on the colour the
    // header paints them on.
    void gridHeadingsRead_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        // Windows' style draws the headings in the system's own light theme, and Qt gives a
        // Windows program no dark palette unless started with -platform windows:darkmode=2.
        if (!onWindows())
            QTest::newRow("dark") << true;
    }
    void gridHeadingsRead()
    {
        QFETCH(bool, dark);
        if (dark)
            QApplication::setPalette(darkPalette());
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        ui<QToolButton>(w, "BU_SITE")->click();
        QHeaderView *header = ui<QTableView>(w, "GRID_SITES")->horizontalHeader();
        const QImage image = rendered(header);
        for (int section = 0; section < 2; ++section) {
            const QRect area(header->sectionViewportPosition(section), 0,
                             std::min(header->sectionSize(section), 150), header->height());
            const QColor background = image.pixelColor(area.center().x(), area.top() + 2);
            const double contrast = textContrast(image, area.adjusted(2, 2, -2, -2), background);
            QVERIFY2(contrast >= kReadableContrast, qPrintable(QString::number(contrast)));
        }
    }

    void calendarReadsUnderADarkTheme()
    {
        QApplication::setPalette(darkPalette());
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QWidget *calendar = ui<QWidget>(w, "CALEND");
        const QColor base = calendar->palette().color(QPalette::Base);
        const QImage image = rendered(calendar);
        QCOMPARE(image.pixelColor(1, 1), base);
        QVERIFY(textContrast(image, image.rect(), base) >= kReadableContrast);
    }

private:
    QPalette savedPalette_;
};

QTEST_MAIN(TestDarkTheme)
#include "test_dark_theme.moc"

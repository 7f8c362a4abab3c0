/*
 * Drives a MonthCalendar without a real clock: a small fixture holds the current date in a field,
 * the calendar reads it through a callback, and a test changes the field and calls refreshToday()
 * to let a day pass. Geometry comes from the widget itself, since dayRect() and scrollArrowRect()
 * say where to click and which part of a grabbed image to examine. Colours are judged by scanning
 * the pixels of such an image, so these checks cover what is really painted. Expected texts are
 * Brazilian Portuguese unless a test sets another locale after building the fixture.
 */
#include "widgets/design_colours.h"
#include "widgets/month_calendar.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using calend::MonthCalendar;

namespace {

// A Tuesday in the last month of the year, so a view of several months that starts here also
// crosses into 2027.
const QDate kToday(2026, 12, 15);

// Strong red with little green and blue. White, black and grey fail because their three channels
// are equal, and pale antialiased edges fail on green and blue.
bool isCircleInk(QRgb pixel)
{
    return qRed(pixel) > 170 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
}

// Widget coordinates index the image directly, which holds while the grab has a device pixel ratio
// of 1. An area outside the image would read invalid pixels, so pass rectangles of shown days.
int circleInkIn(const QImage &image, const QRect &area)
{
    // QRect's right() and bottom() are the last pixels inside, hence <= in both loops. A null
    // rectangle has right() at left() - 1 and gives 0.
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += isCircleInk(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Every day of every shown month.
QList<QDate> shownDays(const MonthCalendar &calendar)
{
    QList<QDate> days;
    const QDate first = calendar.firstVisibleMonth();
    // The day after the last shown one, so the loop stops before it: from 2026-12-01 with 4 months
    // this is 2027-04-01, and the last day added is 2027-03-31.
    const QDate end = first.addMonths(calendar.visibleMonthCount());
    for (QDate day = first; day < end; day = day.addDays(1))
        days.append(day);
    return days;
}

// The colour a day's number is drawn in: of the cell's pixels, the one that stands
// out most from the background (the core of a stroke, free of antialiasing).
QColor inkIn(const QImage &image, const QRect &cell, const QColor &background)
{
    // Starting from the background means that a cell with nothing drawn in it, or an empty
    // rectangle, returns the background itself, which then fails a contrast check.
    QColor ink = background;
    for (int y = cell.top(); y <= cell.bottom(); ++y) {
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (calend::contrastRatio(pixel, background) > calend::contrastRatio(ink, background))
                ink = pixel;
        }
    }
    return ink;
}

int colourDistance(const QColor &a, const QColor &b)
{
    // Sum of the channel differences, from 0 for equal colours to 765 for black against white;
    // alpha plays no part.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// A dark theme as desktops set it; the calendar paints on Base in Text.
QPalette darkPalette()
{
    // setColor() without a group sets the active, inactive and disabled colours alike, so it does
    // not matter that a grabbed widget has no focus. Roles not named here keep their defaults.
    QPalette dark;
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

QPalette lightPalette()
{
    // The counterpart of darkPalette(), setting the same six roles, so a row that differs just in
    // palette compares like with like.
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Window, QColor(239, 239, 239));
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::HighlightedText, Qt::white);
    return light;
}

// A calendar with a clock that the test moves by hand.
struct Fixture
{
    // The size is set before the date, so the picked day is placed in a view that already has its
    // final number of months. A test that needs another locale or date sets it afterwards.
    explicit Fixture(QSize size, QDate picked = kToday)
    {
        calendar.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // Captures this and reads the field anew at each call, so assigning now is enough to move
        // the clock. The fixture must therefore stay at one address while the calendar lives.
        calendar.setClock([this] { return now; });
        calendar.resize(size);
        calendar.setDate(picked);
    }
    // Declared before the calendar, so it is initialised first and destroyed last; the clock
    // callback never reads a dead field.
    QDate now = kToday;
    MonthCalendar calendar;
};

} // namespace

// Qt Test finds the private slots through the meta-object and runs a slot once for each row of its
// _data partner. Rows share no state, since each run builds its own Fixture.
class TestMonthCalendar : public QObject
{
    Q_OBJECT

private slots:
    void largerAreaShowsMoreMonths_data();
    void largerAreaShowsMoreMonths();
    void largerFontShowsFewerMonths();
    void oddFontSizesStillDraw_data();
    void oddFontSizesStillDraw();
    void firstColumnFollowsLocale_data();
    void firstColumnFollowsLocale();
    void todayIsCircled_data();
    void todayIsCircled();
    void todayText_data();
    void todayText();
    void keys_data();
    void keys();
    void clickPicksDay_data();
    void clickPicksDay();
    void arrowsScrollByOneMonth_data();
    void arrowsScrollByOneMonth();
    void shownMonthsStayWhilePickedDayIsShown();
    void screenReadersHearTodayAndThePickedDay();
    void holidaysHaveReadableColoursOfTheirOwn_data();
    void holidaysHaveReadableColoursOfTheirOwn();
    void dayToolTipNamesTheHoliday_data();
    void dayToolTipNamesTheHoliday();
    void toolTipShowsOnAHolidayOnly();
    void pickedHolidayIsNamedToScreenReaders_data();
    void pickedHolidayIsNamedToScreenReaders();
};

void TestMonthCalendar::largerAreaShowsMoreMonths_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("atLeast");
    QTest::addColumn<int>("atMost");
    // The counts are ranges where several months fit, because cell size depends on the font of the
    // machine. The two small sizes must give exactly one month.
    QTest::newRow("tiny") << QSize(60, 40) << 1 << 1;
    QTest::newRow("compact page") << QSize(230, 250) << 1 << 1;
    QTest::newRow("normal window") << QSize(650, 500) << 4 << 12;
    QTest::newRow("maximized") << QSize(1900, 1000) << 12 << 100;
}

void TestMonthCalendar::largerAreaShowsMoreMonths()
{
    QFETCH(QSize, size);
    QFETCH(int, atLeast);
    QFETCH(int, atMost);
    Fixture f(size);
    const int count = f.calendar.visibleMonthCount();
    QVERIFY2(count >= atLeast && count <= atMost, qPrintable(QString::number(count)));
    // Applies to the 60-pixel row alone, where the day cells cannot all fit and the containment
    // check below would not hold.
    if (size.width() < 100)
        return; // one month is drawn anyway and clipped
    // Whole months only: the last shown day lies inside the widget.
    const QDate lastDay = f.calendar.firstVisibleMonth().addMonths(count).addDays(-1);
    // A null rectangle is contained in nothing, so this also fails if the last day has no cell at
    // all.
    QVERIFY(f.calendar.rect().contains(f.calendar.dayRect(lastDay)));
}

void TestMonthCalendar::largerFontShowsFewerMonths()
{
    // Large enough that 8 points shows several months; the strict comparison below needs at least
    // two to begin with.
    Fixture f(QSize(1200, 800));
    f.calendar.setFontSize(8);
    const int small = f.calendar.visibleMonthCount();
    // Taken before the font changes, because dayRect() describes the current layout. kToday is the
    // picked day, so it is in view at both font sizes.
    const QSize smallCell = f.calendar.dayRect(kToday).size();
    f.calendar.setFontSize(14);
    QCOMPARE(f.calendar.fontSize(), 14);
    QVERIFY(f.calendar.visibleMonthCount() < small);
    QVERIFY(f.calendar.dayRect(kToday).width() > smallCell.width());
    // An invalid QSize has width -1, so this asks for a real hint.
    QVERIFY(f.calendar.sizeHint().width() > 0);
}

void TestMonthCalendar::oddFontSizesStillDraw_data()
{
    QTest::addColumn<int>("points");
    // Zero and negative sizes are no valid point sizes for a QFont, and 100 points makes a month
    // far larger than the 400 x 300 widget.
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
    QTest::newRow("huge") << 100;
}

void TestMonthCalendar::oddFontSizesStillDraw()
{
    QFETCH(int, points);
    Fixture f(QSize(400, 300));
    f.calendar.setFontSize(points);
    // The getter returns the number as it was set, even one that cannot be used for drawing as it
    // stands.
    QCOMPARE(f.calendar.fontSize(), points);
    QVERIFY(f.calendar.visibleMonthCount() >= 1);
    // grab() renders the widget without showing it, so the paint code runs with the odd size.
    QVERIFY(!f.calendar.grab().isNull());
}

void TestMonthCalendar::firstColumnFollowsLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Qt::DayOfWeek>("firstDay");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << Qt::Sunday;
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << Qt::Monday;
}

void TestMonthCalendar::firstColumnFollowsLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(Qt::DayOfWeek, firstDay);
    Fixture f(QSize(230, 250));
    // Replaces the Brazilian locale of the fixture after layout, so the columns must be arranged
    // anew.
    f.calendar.setLocale(locale);
    QCOMPARE(f.calendar.firstDayShown(), firstDay);

    // A Tuesday. The loop reaches the 13th for a Sunday start and the 14th for a Monday start, so
    // the six days that follow, up to the 19th or 20th, stay inside December and the shown month.
    QDate start(2026, 12, 8);
    while (start.dayOfWeek() != firstDay)
        start = start.addDays(1);
    // If the week began on another day, one of the next six days would wrap to the first column
    // and lie to the left of this one.
    const int left = f.calendar.dayRect(start).left();
    for (int offset = 1; offset < 7; ++offset)
        QVERIFY(f.calendar.dayRect(start.addDays(offset)).left() > left);
}

void TestMonthCalendar::todayIsCircled_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("tomorrow");
    QTest::newRow("one month") << QSize(230, 250) << QDate(2026, 12, 15) << QDate(2026, 12, 16);
    // Today moves into another month and year, so the circle has to leave one month grid and
    // appear in the next. This size shows at least four months, which keeps both days in view.
    QTest::newRow("across the year") << QSize(650, 500) << QDate(2026, 12, 31) << QDate(2027, 1, 1);
}

void TestMonthCalendar::todayIsCircled()
{
    QFETCH(QSize, size);
    QFETCH(QDate, today);
    QFETCH(QDate, tomorrow);
    // The picked day is elsewhere so its highlight does not touch the circle.
    Fixture f(size, QDate(2026, 12, 3));
    f.now = today;
    // The loop's first pass refreshes again with the same date, so a refresh that changes nothing
    // is covered as well.
    f.calendar.refreshToday();

    for (const QDate &circled : {today, tomorrow}) {
        f.now = circled;
        f.calendar.refreshToday();
        QCOMPARE(f.calendar.today(), circled);
        const QImage image = f.calendar.grab().toImage();
        // More than a few stray pixels, yet independent of the exact radius and line width.
        QVERIFY(circleInkIn(image, f.calendar.dayRect(circled)) > 10);
        // Every other day must be free of circle red, which catches yesterday's circle left
        // behind. December 25 is among these days in both rows, so the holiday colour must fall
        // outside what isCircleInk() accepts.
        for (const QDate &day : shownDays(f.calendar)) {
            if (day != circled)
                QVERIFY2(circleInkIn(image, f.calendar.dayRect(day)) == 0, qPrintable(day.toString()));
        }
    }
}

void TestMonthCalendar::todayText_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil) << "Hoje: 15/12/2026";
    // The word stays Portuguese while the date follows the locale, here with dots and a two-digit
    // year.
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "Hoje: 15.12.26";
}

void TestMonthCalendar::todayText()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    Fixture f(QSize(230, 250));
    f.calendar.setLocale(locale);
    // The literal pins the text a user reads; the next comparison ties it to the locale's short
    // format.
    QCOMPARE(f.calendar.todayText(), expected);
    QCOMPARE(f.calendar.todayText(), "Hoje: " + locale.toString(kToday, QLocale::ShortFormat));
}

void TestMonthCalendar::keys_data()
{
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QDate>("expected");
    QTest::newRow("right") << QDate(2026, 3, 10) << int(Qt::Key_Right) << QDate(2026, 3, 11);
    // 2026 is no leap year, so the day before March 1 is February 28.
    QTest::newRow("left into February") << QDate(2026, 3, 1) << int(Qt::Key_Left) << QDate(2026, 2, 28);
    // Down adds seven days: December 28 plus 7 is January 4.
    QTest::newRow("down into next year") << QDate(2026, 12, 28) << int(Qt::Key_Down) << QDate(2027, 1, 4);
    QTest::newRow("up into last year") << QDate(2027, 1, 3) << int(Qt::Key_Up) << QDate(2026, 12, 27);
    QTest::newRow("page down") << QDate(2026, 5, 20) << int(Qt::Key_PageDown) << QDate(2026, 6, 20);
    // The same day one month later does not exist, so the last day of that month is taken: January
    // 31 gives February 28, or 29 in the leap year 2028 below.
    QTest::newRow("page down clamps") << QDate(2027, 1, 31) << int(Qt::Key_PageDown) << QDate(2027, 2, 28);
    QTest::newRow("page down leap year") << QDate(2028, 1, 31) << int(Qt::Key_PageDown) << QDate(2028, 2, 29);
    QTest::newRow("page up clamps") << QDate(2026, 5, 31) << int(Qt::Key_PageUp) << QDate(2026, 4, 30);
    // Home goes to the clock's current day, not to the start of the week or month.
    QTest::newRow("home") << QDate(2020, 7, 4) << int(Qt::Key_Home) << kToday;
}

void TestMonthCalendar::keys()
{
    QFETCH(QDate, start);
    QFETCH(int, key);
    QFETCH(QDate, expected);
    Fixture f(QSize(230, 250), start);
    // Created after the fixture has set its date, so the count covers the key press alone.
    QSignalSpy changed(&f.calendar, &MonthCalendar::dateChanged);
    QTest::keyClick(&f.calendar, Qt::Key(key));
    QCOMPARE(f.calendar.date(), expected);
    // One signal for each key, also when the move turns the page to another month.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toDate(), expected);
    // dayRect() is null for a day that is not shown. With room for one month, the view must have
    // followed the picked day.
    QVERIFY(!f.calendar.dayRect(expected).isNull());
}

void TestMonthCalendar::clickPicksDay_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("monthOffset");
    QTest::addColumn<int>("day");
    QTest::newRow("one month") << QSize(230, 250) << 0 << 27;
    QTest::newRow("first of many") << QSize(650, 500) << 0 << 1;
    // The offset -1 means the last shown month, whichever that is at this size; day 31 is cut to
    // the month's length.
    QTest::newRow("last of many") << QSize(650, 500) << -1 << 31;
}

void TestMonthCalendar::clickPicksDay()
{
    QFETCH(QSize, size);
    QFETCH(int, monthOffset);
    QFETCH(int, day);
    Fixture f(size);
    const int count = f.calendar.visibleMonthCount();
    // Adding count keeps the left side of % from being negative: with 6 months, -1 becomes 5 and 0
    // stays 0.
    const QDate month = f.calendar.firstVisibleMonth().addMonths((monthOffset + count) % count);
    const QDate target(month.year(), month.month(), std::min(day, month.daysInMonth()));
    QSignalSpy changed(&f.calendar, &MonthCalendar::dateChanged);
    QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, f.calendar.dayRect(target).center());
    QCOMPARE(f.calendar.date(), target);
    // The target is never the already picked December 15, so the click is a real change and
    // signals once.
    QCOMPARE(changed.count(), 1);
}

void TestMonthCalendar::arrowsScrollByOneMonth_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QDate>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<QDate>("expected");
    // Scrolling moves the picked day along with the months and clamps it as the page keys do.
    QTest::newRow("next, clamped") << QSize(230, 250) << QDate(2027, 1, 31) << 1 << QDate(2027, 2, 28);
    QTest::newRow("previous") << QSize(230, 250) << QDate(2026, 3, 15) << -1 << QDate(2026, 2, 15);
    QTest::newRow("next of many") << QSize(650, 500) << QDate(2026, 12, 15) << 1 << QDate(2027, 1, 15);
}

void TestMonthCalendar::arrowsScrollByOneMonth()
{
    QFETCH(QSize, size);
    QFETCH(QDate, start);
    QFETCH(int, step);
    QFETCH(QDate, expected);
    Fixture f(size, start);
    const QDate first = f.calendar.firstVisibleMonth();
    // The same number names the arrow and the direction: 1 for the next month, -1 for the previous
    // one.
    QTest::mouseClick(&f.calendar, Qt::LeftButton, {}, f.calendar.scrollArrowRect(step).center());
    QCOMPARE(f.calendar.firstVisibleMonth(), first.addMonths(step));
    QCOMPARE(f.calendar.date(), expected);
}

void TestMonthCalendar::shownMonthsStayWhilePickedDayIsShown()
{
    Fixture f(QSize(650, 500), QDate(2026, 12, 10));
    const int count = f.calendar.visibleMonthCount();
    // Two later steps lean on this: January must be visible without being first, and July must be
    // visible in a view that starts in May.
    QVERIFY(count > 2);
    QCOMPARE(f.calendar.firstVisibleMonth(), QDate(2026, 12, 1));

    f.calendar.setDate(QDate(2027, 1, 20));
    QCOMPARE(f.calendar.firstVisibleMonth(), QDate(2026, 12, 1));

    // Paging past the last shown month turns the view by one month only.
    const QDate last = QDate(2026, 12, 10).addMonths(count - 1);
    // With 4 months shown this is 2027-03-10. Page down then picks April 10, and the view becomes
    // January to April instead of jumping to April.
    f.calendar.setDate(last);
    QTest::keyClick(&f.calendar, Qt::Key_PageDown);
    QCOMPARE(f.calendar.firstVisibleMonth(), QDate(2027, 1, 1));

    // A date set from outside the view becomes the first month.
    f.calendar.setDate(QDate(2030, 5, 5));
    QCOMPARE(f.calendar.firstVisibleMonth(), QDate(2030, 5, 1));

    // Shrinking to one month keeps the picked day in view.
    f.calendar.setDate(QDate(2030, 7, 5));
    // The view still starts in May here, because July was already visible. Keeping May as the
    // single month would hide the picked day.
    f.calendar.resize(230, 250);
    QCOMPARE(f.calendar.firstVisibleMonth(), QDate(2030, 7, 1));
}

// The name is today, the description the picked day in the long format, both
// kept up to date. (Setting them makes Qt tell the accessibility clients; the
// offscreen platform used here has none listening.)
void TestMonthCalendar::screenReadersHearTodayAndThePickedDay()
{
    Fixture f(QSize(230, 250));
    // Qt owns the interface, so it is not deleted here. The one pointer is read again after each
    // change, so the texts must be current at the time of the call.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&f.calendar);
    QVERIFY(iface);
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Hoje: 15/12/2026"));
    QCOMPARE(iface->text(QAccessible::Description), locale.toString(kToday, QLocale::LongFormat));

    QTest::keyClick(&f.calendar, Qt::Key_Down);
    // December 22 is an ordinary day, so no holiday name follows the date.
    QCOMPARE(iface->text(QAccessible::Description), locale.toString(kToday.addDays(7), QLocale::LongFormat));

    // The clock moves without the picked day moving, which changes the name.
    f.now = kToday.addDays(1);
    f.calendar.refreshToday();
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Hoje: 16/12/2026"));
}

void TestMonthCalendar::holidaysHaveReadableColoursOfTheirOwn_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QDate>("holiday");
    QTest::addColumn<QDate>("optionalDay");
    // All the dates used fall on weekdays, so a weekend cannot account for a difference in colour.
    QTest::addColumn<QDate>("ordinaryDay");
    // Good Friday and Tiradentes are holidays; Corpus Christi and Carnival optional days.
    QTest::newRow("light, Good Friday")
        << lightPalette() << QDate(2026, 4, 3) << QDate(2026, 6, 4) << QDate(2026, 4, 2);
    QTest::newRow("dark, Good Friday")
        << darkPalette() << QDate(2026, 4, 3) << QDate(2026, 6, 4) << QDate(2026, 4, 2);
    QTest::newRow("light, Tiradentes")
        << lightPalette() << QDate(2025, 4, 21) << QDate(2025, 3, 4) << QDate(2025, 4, 22);
    QTest::newRow("dark, Tiradentes")
        << darkPalette() << QDate(2025, 4, 21) << QDate(2025, 3, 4) << QDate(2025, 4, 22);
}

// Each kind of day is drawn in a colour apart from ordinary days and from the other
// kind, and the number reads on the calendar's background at body-text contrast.
void TestMonthCalendar::holidaysHaveReadableColoursOfTheirOwn()
{
    QFETCH(QPalette, palette);
    QFETCH(QDate, holiday);
    QFETCH(QDate, optionalDay);
    QFETCH(QDate, ordinaryDay);
    Fixture f(QSize(400, 420));
    f.calendar.setPalette(palette);
    // Large digits have strokes wide enough to hold pixels of the full text colour, which inkIn()
    // looks for.
    f.calendar.setFontSize(20);
    const QColor background = palette.color(QPalette::Base);

    // The picked day sits elsewhere in each month so its highlight covers none of them.
    const auto renderedInk = [&](const QDate &day) {
        // Picks a day in the same month, which also brings that month into view: for April 3 it
        // picks April 27, for April 21 it picks April 8.
        f.calendar.setDate(QDate(day.year(), day.month(), day.day() < 15 ? 27 : 8));
        const QRect cell = f.calendar.dayRect(day);
        // A day that is not shown yields the background, which has no contrast with itself and so
        // fails the ratio check below.
        return cell.isNull() ? background : inkIn(f.calendar.grab().toImage(), cell, background);
    };
    const QColor holidayInk = renderedInk(holiday);
    const QColor optionalInk = renderedInk(optionalDay);
    const QColor ordinaryInk = renderedInk(ordinaryDay);

    for (const QColor &ink : {holidayInk, optionalInk, ordinaryInk}) {
        const double ratio = calend::contrastRatio(ink, background);
        QVERIFY2(ratio >= calend::kReadableContrast,
                 qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), background.name()).arg(ratio)));
    }
    // Readable is not enough, as two dark colours can both read well on white. The channel
    // differences must add up to more than 90, so black and (30, 30, 30) would count as too close.
    QVERIFY2(colourDistance(holidayInk, ordinaryInk) > 90, qPrintable(holidayInk.name()));
    QVERIFY2(colourDistance(optionalInk, ordinaryInk) > 90, qPrintable(optionalInk.name()));
    QVERIFY2(colourDistance(holidayInk, optionalInk) > 90,
             qPrintable(holidayInk.name() + QLatin1Char(' ') + optionalInk.name()));
}

void TestMonthCalendar::dayToolTipNamesTheHoliday_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("Christmas") << QDate(2026, 12, 25) << QStringLiteral("Natal");
    QTest::newRow("Black Consciousness Day")
        << QDate(2026, 11, 20) << QStringLiteral("Dia Nacional de Zumbi e da Consci\u00eancia Negra");
    // An optional day carries a note in brackets after its name; a full holiday has the name
    // alone.
    QTest::newRow("Carnival") << QDate(2026, 2, 17)
                              << QStringLiteral("Ter\u00e7a-feira de Carnaval (ponto facultativo)");
    // Days without a holiday give an empty text, even right beside one.
    QTest::newRow("Christmas Eve") << QDate(2026, 12, 24) << QString();
    QTest::newRow("today, no holiday") << kToday << QString();
}

void TestMonthCalendar::dayToolTipNamesTheHoliday()
{
    QFETCH(QDate, day);
    QFETCH(QString, toolTip);
    Fixture f(QSize(230, 250), day);
    // The lookup takes a point in the widget, not a date, so this also checks that the centre of a
    // cell leads back to its day.
    QCOMPARE(f.calendar.dayToolTip(f.calendar.dayRect(day).center()), toolTip);
}

// The help event on a holiday shows its name; on an ordinary day, no tooltip at all.
void TestMonthCalendar::toolTipShowsOnAHolidayOnly()
{
    Fixture f(QSize(230, 250));
    f.calendar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.calendar));
    const auto hover = [&](const QDate &day) {
        const QPoint pos = f.calendar.dayRect(day).center();
        // Sent directly, so the test does not wait for the hover delay. The event needs the local
        // point to find the day and the global one to place the tooltip.
        QHelpEvent event(QEvent::ToolTip, pos, f.calendar.mapToGlobal(pos));
        QApplication::sendEvent(&f.calendar, &event);
    };

    // The ordinary day goes first, before any tooltip has been up, so a leftover from the holiday
    // cannot disturb the check.
    hover(QDate(2026, 12, 24));
    QVERIFY(!QToolTip::isVisible());
    hover(QDate(2026, 12, 25));
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Natal"));
}

void TestMonthCalendar::pickedHolidayIsNamedToScreenReaders_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("Christmas") << QDate(2026, 12, 25) << QStringLiteral(": Natal");
    QTest::newRow("Corpus Christi") << QDate(2026, 6, 4)
                                    << QStringLiteral(": Corpus Christi (ponto facultativo)");
    QTest::newRow("ordinary day") << QDate(2026, 12, 24) << QString();
}

// The description is the picked day in the long format, then the holiday's name.
void TestMonthCalendar::pickedHolidayIsNamedToScreenReaders()
{
    QFETCH(QDate, day);
    QFETCH(QString, suffix);
    // Starts one day early so that the key press, not the fixture, moves onto the day; the
    // description must then be rebuilt.
    Fixture f(QSize(230, 250), day.addDays(-1));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&f.calendar);
    QVERIFY(iface);
    QTest::keyClick(&f.calendar, Qt::Key_Right);
    const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(iface->text(QAccessible::Description), locale.toString(day, QLocale::LongFormat) + suffix);
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it holds the
// meta-object code, required because the class is declared in a .cpp file.
QTEST_MAIN(TestMonthCalendar)
#include "test_month_calendar.moc"

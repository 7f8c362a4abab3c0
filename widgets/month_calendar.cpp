/*
 * Draws a grid of month blocks and turns clicks and keys into a picked date. Cell positions are
 * not stored: painting, hit testing and the rectangle getters each ask layout(), which derives
 * them from the font, the locale and the shown area, so what is drawn and what is clicked agree.
 * The lasting state is the picked day, today, the first shown month and the hovered rectangle. The
 * first month is read through keepInView, since a change of size can push the picked day out of
 * view. User input ends in pick or scrollMonths, which emit dateChanged; setDate changes the same
 * state silently.
 */
#include "month_calendar.h"

#include "holiday_marks.h"

#include <algorithm>
#include <cmath>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace calend {

namespace {

// Six weeks hold the worst case: 6 leading blanks plus 31 days need 37 slots, more than the 35 of
// five rows.
constexpr int kRows = 6;
constexpr int kColumns = 7;
// Halfway through a minute is soon enough for the circle, and a periodic check (rather
// than one timer for midnight) also notices a machine that slept through midnight.
constexpr int kClockCheckMs = 30'000;
const QColor kTodayColor(214, 40, 40);
// This word stays the same in every locale; only the date after it follows the locale.
const QString kTodayPrefix = QStringLiteral("Hoje: ");
// How small the shrinking for a small page may make the font, and in how many steps.
constexpr double kSmallestPoints = 2;
// Each pass takes off at least 5 percent, so twelve passes leave at most about 54 percent of the
// starting size.
constexpr int kShrinkAttempts = 12;

// An invalid date gives an invalid month, because its year and month read as 0.
QDate monthOf(const QDate &date)
{
    return QDate(date.year(), date.month(), 1);
}

QColor mix(const QColor &from, const QColor &to, double amount)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * amount,
                            from.greenF() + (to.greenF() - from.greenF()) * amount,
                            from.blueF() + (to.blueF() - from.blueF()) * amount);
}

QColor hoverColor(const QPalette &palette)
{
    QColor color = palette.color(QPalette::Highlight);
    color.setAlphaF(0.15);
    return color;
}

// Abbreviation dots ("seg.") only widen the columns.
QString weekdayName(const QLocale &locale, int day)
{
    // `day` counts from 1 for Monday to 7 for Sunday, as Qt::DayOfWeek does.
    QString name = locale.standaloneDayName(day, QLocale::ShortFormat);
    if (name.size() > 1 && name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return name;
}

// What the locale puts between month and year in its long date ("MMMM 'de' yyyy"
// gives " de "); a plain space when they are not next to each other there.
QString monthYearJoin(const QLocale &locale)
{
    const QString format = locale.dateFormat(QLocale::LongFormat);
    const qsizetype month = format.indexOf(QLatin1String("MMMM"));
    // The year is looked for only after the month, so a format that puts the year first falls back
    // to the space. "yy" also finds "yyyy".
    const qsizetype year = month < 0 ? -1 : format.indexOf(QLatin1String("yy"), month);
    if (year < 0)
        return QStringLiteral(" ");
    QString join;
    bool quoted = false;
    // Walks the text between "MMMM" and the year. Quotes are dropped and quoted letters kept, so "
    // 'de' " yields " de ". An unquoted letter is another date field: in "MMMM d, yyyy" the d ends
    // the walk with a plain space.
    for (const QChar ch : format.mid(month + 4, year - month - 4)) {
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && ch.isLetter())
            return QStringLiteral(" ");
        else
            join += ch;
    }
    return join.trimmed().isEmpty() ? QStringLiteral(" ") : join;
}

QString monthTitle(const QLocale &locale, const QDate &month)
{
    // QString::number keeps the year free of the group separators that a locale's number format
    // may add.
    return locale.standaloneMonthName(month.month()) + monthYearJoin(locale) + QString::number(month.year());
}

// Where a month's day 1 sits in its 7 x 6 block.
int leadingBlanks(const QDate &month, Qt::DayOfWeek firstDay)
{
    // Adding kColumns keeps the remainder from going negative. A month starting on Wednesday (3)
    // in a week starting on Sunday (7) gives (3 - 7 + 7) % 7 = 3 blanks.
    return (month.dayOfWeek() - firstDay + kColumns) % kColumns;
}

// The first shown month after a change: unchanged while the picked day stays in view,
// otherwise moved just far enough to bring it in.
QDate keepInView(const QDate &first, const QDate &picked, int count)
{
    const QDate month = monthOf(picked);
    if (!first.isValid() || month < first)
        return month;
    // With three months shown from January, picking a day in May gives March, so May lands in the
    // last block. A day before the view makes its own month the first.
    if (month > first.addMonths(count - 1))
        return month.addMonths(-(count - 1));
    return first;
}

} // namespace

// Everything is measured from the font, so a larger font gives larger months.
struct MonthCalendar::Layout
{
    QFont dayFont;
    QFont titleFont;
    QFont nameFont;
    int pad = 0;
    int margin = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int titleHeight = 0;
    int namesHeight = 0;
    int monthWidth = 0;
    int monthHeight = 0;
    int gapX = 0;
    int gapY = 0;
    int footerHeight = 0;
    // Columns and rows stay at 1 or more, so count() is never 0 and month() can divide by columns.
    int columns = 1;
    int rows = 1;
    // Top left corner of the first block, in widget coordinates.
    QPoint origin;

    int count() const { return columns * rows; }
    // The gaps lie between blocks only, so n columns have n - 1 of them.
    int gridWidth() const { return columns * monthWidth + (columns - 1) * gapX; }
    int gridHeight() const { return rows * monthHeight + (rows - 1) * gapY; }
    QRect month(int index) const
    {
        return QRect(origin.x() + (index % columns) * (monthWidth + gapX),
                     origin.y() + (index / columns) * (monthHeight + gapY), monthWidth, monthHeight);
    }
    QRect title(int index) const
    {
        const QRect box = month(index);
        return QRect(box.left(), box.top(), box.width(), titleHeight);
    }
    QRect cell(int index, int slot) const
    {
        const QRect box = month(index);
        // Slots run from 0 to 41, row by row, below the title and the weekday names. Slot 12 is
        // row 1, column 5.
        return QRect(box.left() + (slot % kColumns) * cellWidth,
                     box.top() + titleHeight + namesHeight + (slot / kColumns) * cellHeight, cellWidth,
                     cellHeight);
    }
    QRect previousArrow() const
    {
        const QRect box = title(0);
        return QRect(box.left(), box.top(), titleHeight, titleHeight);
    }
    QRect nextArrow() const
    {
        const QRect box = title(columns - 1);
        // QRect::right() is the last pixel inside the rectangle, so the + 1 makes the square end
        // exactly at the block's edge.
        return QRect(box.right() - titleHeight + 1, box.top(), titleHeight, titleHeight);
    }
    QRect footer() const { return QRect(origin.x(), origin.y() + gridHeight(), gridWidth(), footerHeight); }
};

MonthCalendar::MonthCalendar(QWidget *parent) : QWidget(parent), m_clock([] { return QDate::currentDate(); })
{
    // The dates come before setFontSize: its font change can reach changeEvent, which already
    // reads them.
    m_today = m_clock();
    m_date = m_today;
    m_first = monthOf(m_today);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events arrive only while a button is held, and hovering would not
    // show.
    setMouseTracking(true);
    // paintEvent fills the whole widget itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFontSize(m_points);
    m_clockTimer.setInterval(kClockCheckMs);
    connect(&m_clockTimer, &QTimer::timeout, this, &MonthCalendar::refreshToday);
    m_clockTimer.start();
    updateAccessibleTexts();
}

void MonthCalendar::setDate(const QDate &date)
{
    if (!date.isValid())
        return;
    const QDate first = firstVisibleMonth();
    const QDate month = monthOf(date);
    // A month out of view becomes the first one shown, unlike in pick, which moves the view as
    // little as possible. With January to March shown, a date in May puts May first here, while
    // pick would start at March.
    m_first = month < first || month > first.addMonths(visibleMonthCount() - 1) ? month : first;
    m_date = date;
    updateAccessibleTexts();
    update();
}

void MonthCalendar::setFontSize(int points)
{
    m_points = points;
    QFont font = this->font();
    font.setFamily(QStringLiteral("MS Sans Serif"));
    // QFont accepts only sizes above zero, hence the lower bound. m_points keeps the number as
    // given, so fontSize() returns it unclamped.
    font.setPointSize(std::clamp(points, 1, 500));
    setFont(font);
}

void MonthCalendar::setClock(std::function<QDate()> clock)
{
    m_clock = std::move(clock);
    refreshToday();
}

void MonthCalendar::refreshToday()
{
    // An empty clock falls back to the system date, so setClock may be given an empty function.
    const QDate now = m_clock ? m_clock() : QDate::currentDate();
    // An invalid date from the clock leaves the previous today in place. The picked day does not
    // follow when today changes.
    if (now == m_today || !now.isValid())
        return;
    m_today = now;
    updateAccessibleTexts();
    update();
}

QString MonthCalendar::todayText() const
{
    return kTodayPrefix + locale().toString(m_today, QLocale::ShortFormat);
}

int MonthCalendar::visibleMonthCount() const
{
    return layout().count();
}

QDate MonthCalendar::firstVisibleMonth() const
{
    // m_first alone may be out of date: the shown area also depends on the parent, which can
    // shrink without this widget getting a resize event.
    return keepInView(m_first, m_date, visibleMonthCount());
}

QRect MonthCalendar::dayRect(const QDate &day) const
{
    if (!day.isValid())
        return {};
    const Layout grid = layout();
    const QDate first = keepInView(m_first, m_date, grid.count());
    const QDate month = monthOf(day);
    for (int index = 0; index < grid.count(); ++index) {
        // Day 1 sits right after the blanks, hence the - 1: with 3 blanks, day 10 is in slot 12.
        if (first.addMonths(index) == month)
            return grid.cell(index, leadingBlanks(month, firstDayShown()) + day.day() - 1);
    }
    return {};
}

// The names and dates follow the interface's language, but the week starts on the
// user's own first day: the system locale's, unless the calendar was given a
// locale of its own.
Qt::DayOfWeek MonthCalendar::firstDayShown() const
{
    return testAttribute(Qt::WA_SetLocale) ? locale().firstDayOfWeek() : QLocale::system().firstDayOfWeek();
}

QRect MonthCalendar::scrollArrowRect(int step) const
{
    const Layout grid = layout();
    return step < 0 ? grid.previousArrow() : grid.nextArrow();
}

QRect MonthCalendar::firstMonthRect() const
{
    return layout().month(0);
}

QRect MonthCalendar::todayLineRect() const
{
    return todayLineFor(layout());
}

// A small ring before the text ties it to the circle on today's day.
QRect MonthCalendar::todayLineFor(const Layout &grid) const
{
    const QRect footer = grid.footer();
    const QFontMetrics metrics(grid.dayFont);
    // Ring, gap and text side by side. paintFooter places its parts with the same ring size and
    // gap, so change both together.
    const int width = metrics.height() * 2 / 3 + grid.pad + metrics.horizontalAdvance(todayText());
    // Centred on the footer, and so on the grid, even when the line is wider than one month. The
    // top pixel row is left to the separating rule.
    return QRect(footer.left() + (footer.width() - width) / 2, footer.top() + 1, width, footer.height() - 1);
}

QSize MonthCalendar::sizeHint() const
{
    // Measured with the widget's own font rather than the shrunk one, so the hint does not depend
    // on the current size.
    return oneMonthSize(layoutFor(font()));
}

// The page decides how much room the calendar has; a small one shrinks it.
QSize MonthCalendar::minimumSizeHint() const
{
    return QSize(0, 0);
}

// The page may be smaller than one month at the chosen size (the window's small
// steps): then the cells and fonts shrink until the month, its arrows and the
// "Hoje" line fit, rather than anything being cut off.
MonthCalendar::Layout MonthCalendar::layout() const
{
    // Works on a copy, so the widget keeps the chosen font and grows back to it when there is room
    // again.
    QFont shrunk = font();
    Layout grid = layoutFor(shrunk);
    const QSize room = shownArea().size();
    // An empty area offers nothing to fit into, so the font is then left as it is.
    for (int attempt = 0; attempt < kShrinkAttempts && !room.isEmpty(); ++attempt) {
        const QSize needed = oneMonthSize(grid);
        if (needed.width() <= room.width() && needed.height() <= room.height())
            break;
        // The tighter of the two directions decides. The 0.95 cap makes each pass shrink
        // noticeably even when only a pixel or so is lacking.
        const double scale =
            std::min({0.95, double(room.width()) / needed.width(), double(room.height()) / needed.height()});
        // Rounds down to quarter points: 9 points at a scale of 0.8 would be 7.2 and becomes 7.
        const double points = std::floor(shrunk.pointSizeF() * scale * 4) / 4;
        // Below the smallest size the last grid is kept, even if it is larger than the room.
        if (points < kSmallestPoints)
            break;
        shrunk.setPointSizeF(points);
        grid = layoutFor(shrunk);
    }
    return grid;
}

// The part of the calendar its parent shows: all of it while it fills the page, less
// while it keeps a larger size of its own in a smaller window.
QRect MonthCalendar::shownArea() const
{
    const QWidget *parent = parentWidget();
    // Shifting by -pos() turns the parent's rectangle into this widget's coordinates. A widget 600
    // wide at x = -50 in a parent 400 wide shows its pixels from 50 to 449. A window is not
    // clipped by its parent.
    return parent && !isWindow() ? rect() & parent->rect().translated(-pos()) : rect();
}

QSize MonthCalendar::oneMonthSize(const Layout &grid) const
{
    // The "Hoje" line can be wider than a month, so the wider of the two sets the width.
    const int footer = todayLineFor(grid).width();
    return {std::max(grid.monthWidth, footer) + 2 * grid.margin,
            grid.monthHeight + grid.footerHeight + 2 * grid.margin};
}

MonthCalendar::Layout MonthCalendar::layoutFor(const QFont &font) const
{
    Layout grid;
    grid.dayFont = font;
    grid.titleFont = grid.dayFont;
    grid.titleFont.setBold(true);
    grid.nameFont = grid.dayFont;
    grid.nameFont.setPointSizeF(grid.dayFont.pointSizeF() * 0.9);

    const QFontMetrics days(grid.dayFont);
    const QFontMetrics names(grid.nameFont);
    const int line = days.height();
    // Names differ in width between locales, so all seven are measured for the common column
    // width.
    int widestName = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
        widestName = std::max(widestName, names.horizontalAdvance(weekdayName(locale(), day)));

    grid.pad = std::max(2, line / 3);
    // A column fits two digits with padding on both sides, or the widest weekday name with one
    // padding in all, whichever is wider.
    grid.cellWidth =
        std::max(days.horizontalAdvance(QStringLiteral("00")) + 2 * grid.pad, widestName + grid.pad);
    grid.cellHeight = line + grid.pad + 2;
    grid.titleHeight = line + 2 * grid.pad;
    grid.namesHeight = names.height() + grid.pad;
    grid.monthWidth = kColumns * grid.cellWidth;
    grid.monthHeight = grid.titleHeight + grid.namesHeight + kRows * grid.cellHeight;
    grid.gapX = line * 3 / 2;
    grid.gapY = line;
    grid.footerHeight = line + 2 * grid.pad;

    grid.margin = grid.pad;
    const int margin = grid.margin;
    const QRect area = shownArea();
    // One extra gap is added because n blocks need only n - 1 gaps. With blocks of 200, gaps of 20
    // and 640 pixels between the margins, (640 + 20) / 220 gives 3 columns, which fill it exactly.
    const int roomX = area.width() - 2 * margin + grid.gapX;
    const int roomY = area.height() - 2 * margin - grid.footerHeight + grid.gapY;
    grid.columns = std::max(1, roomX / (grid.monthWidth + grid.gapX));
    grid.rows = std::max(1, roomY / (grid.monthHeight + grid.gapY));
    // Needs columns and rows to be set, as gridWidth and gridHeight use them. The grid is centred
    // but never starts closer than the margin, so a grid too large for the area runs over at the
    // right and bottom.
    grid.origin = area.topLeft() +
                  QPoint(std::max(margin, (area.width() - grid.gridWidth()) / 2),
                         std::max(margin, (area.height() - grid.gridHeight() - grid.footerHeight) / 2));
    return grid;
}

// Days of the neighbouring months only count in a single-month layout, where they show.
QDate MonthCalendar::dayAt(const Layout &grid, const QPoint &pos, QRect *cell) const
{
    const QDate first = keepInView(m_first, m_date, grid.count());
    for (int index = 0; index < grid.count(); ++index) {
        const QDate month = first.addMonths(index);
        const int blanks = leadingBlanks(month, firstDayShown());
        for (int slot = 0; slot < kColumns * kRows; ++slot) {
            if (!grid.cell(index, slot).contains(pos))
                continue;
            // Slots before the blanks end give a negative offset and so the last days of the month
            // before; slots past the month's end run into the next one.
            const QDate day = month.addDays(slot - blanks);
            if (grid.count() > 1 && monthOf(day) != month)
                return {};
            // Written only on a hit, so the caller's rectangle stays as it was when no day is
            // found.
            if (cell)
                *cell = grid.cell(index, slot);
            return day;
        }
    }
    return {};
}

QRect MonthCalendar::hoverRectAt(const QPoint &pos) const
{
    const Layout grid = layout();
    // Tests arrows, then days, then the footer, in the order mousePressEvent uses, so the spot
    // that lights up is the one a click acts on. A null rectangle means nothing is hovered.
    for (const QRect &arrow : {grid.previousArrow(), grid.nextArrow()}) {
        if (arrow.contains(pos))
            return arrow;
    }
    QRect cell;
    if (dayAt(grid, pos, &cell).isValid())
        return cell;
    return grid.footer().contains(pos) ? grid.footer() : QRect();
}

void MonthCalendar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    // One layout serves the whole paint, so the parts line up and the font measuring is done once.
    const Layout grid = layout();
    for (int index = 0; index < grid.count(); ++index)
        paintMonth(painter, grid, index);
    paintArrows(painter, grid);
    paintFooter(painter, grid);
}

void MonthCalendar::paintMonth(QPainter &painter, const Layout &grid, int index) const
{
    const QColor text = palette().color(QPalette::Text);
    const QColor base = palette().color(QPalette::Base);
    const QDate month = keepInView(m_first, m_date, grid.count()).addMonths(index);
    const QRect box = grid.month(index);

    // The arrows share the title row, so the title keeps clear of them.
    const QRect title = grid.title(index).adjusted(grid.titleHeight, 0, -grid.titleHeight, 0);
    painter.setFont(grid.titleFont);
    painter.setPen(text);
    painter.drawText(
        title, Qt::AlignCenter,
        QFontMetrics(grid.titleFont).elidedText(monthTitle(locale(), month), Qt::ElideRight, title.width()));

    painter.setFont(grid.nameFont);
    painter.setPen(mix(text, base, 0.45));
    const int namesTop = box.top() + grid.titleHeight;
    for (int column = 0; column < kColumns; ++column) {
        // Turns a column into a weekday from 1 to 7. With Sunday (7) first, column 0 gives 6 % 7 +
        // 1 = 7 and column 1 gives 7 % 7 + 1 = 1, Monday.
        const int day = (firstDayShown() - 1 + column) % kColumns + 1;
        const QRect cell(box.left() + column * grid.cellWidth, namesTop, grid.cellWidth, grid.namesHeight);
        painter.drawText(cell, Qt::AlignCenter, weekdayName(locale(), day));
    }
    painter.setPen(QPen(mix(text, base, 0.85), 1));
    const qreal rule = namesTop + grid.namesHeight - 2.5;
    painter.drawLine(QPointF(box.left() + 2, rule), QPointF(box.right() - 1, rule));

    painter.setFont(grid.dayFont);
    const int blanks = leadingBlanks(month, firstDayShown());
    // With several months shown, a neighbour's days would appear twice, so they are drawn only
    // when one month stands alone. dayAt follows the same rule.
    const bool showNeighbours = grid.count() == 1;
    const qreal radius = grid.pad;
    for (int slot = 0; slot < kColumns * kRows; ++slot) {
        const QDate day = month.addDays(slot - blanks);
        const bool inMonth = monthOf(day) == month;
        if (!inMonth && !showNeighbours)
            continue;
        const QRect cell = grid.cell(index, slot);
        // The inset leaves 3 pixels between the fills of adjacent days.
        const QRectF inner = QRectF(cell).adjusted(1.5, 1.5, -1.5, -1.5);
        // Later choices override earlier ones: plain text, then the holiday colour, then fading
        // for a neighbouring month, and last the highlight's text colour on the picked day.
        QColor ink = text;
        if (const std::optional<HolidayMark> mark = holidayMarkOn(day))
            ink = holidayInk(mark->kind, base);
        if (!inMonth)
            ink = mix(ink, base, 0.6);
        if (day == m_date) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawRoundedRect(inner, radius, radius);
            ink = palette().color(QPalette::HighlightedText);
        } else if (cell == m_hover) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverColor(palette()));
            painter.drawRoundedRect(inner, radius, radius);
        }
        // Drawn after the fill, so the circle stays visible when today is also the picked day.
        if (day == m_today && inMonth) {
            const qreal width = std::max(1.5, grid.pad / 2.5);
            painter.setPen(QPen(kTodayColor, width));
            painter.setBrush(Qt::NoBrush);
            // A pen is centred on its outline, so moving in by half its width keeps the stroke
            // inside the inner rectangle.
            painter.drawEllipse(inner.adjusted(width / 2, width / 2, -width / 2, -width / 2));
        }
        painter.setPen(ink);
        painter.drawText(cell, Qt::AlignCenter, locale().toString(day.day()));
    }
}

void MonthCalendar::paintArrows(QPainter &painter, const Layout &grid) const
{
    const QColor text = palette().color(QPalette::Text);
    const qreal arm = grid.titleHeight / 5.0;
    for (const int direction : {-1, 1}) {
        const QRect box = direction < 0 ? grid.previousArrow() : grid.nextArrow();
        if (box == m_hover) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(hoverColor(palette()));
            painter.drawRoundedRect(QRectF(box).adjusted(2, 2, -2, -2), grid.pad, grid.pad);
        }
        const QPointF centre = QRectF(box).center();
        QPainterPath chevron;
        // The sign of direction mirrors the shape: for -1 the ends lie right of the centre and the
        // tip left, so it points left.
        chevron.moveTo(centre + QPointF(-direction * arm / 2, -arm));
        chevron.lineTo(centre + QPointF(direction * arm / 2, 0));
        chevron.lineTo(centre + QPointF(-direction * arm / 2, arm));
        painter.setPen(QPen(mix(text, palette().color(QPalette::Base), 0.25), std::max(1.5, arm / 3),
                            Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(chevron);
    }
}

void MonthCalendar::paintFooter(QPainter &painter, const Layout &grid) const
{
    const QColor text = palette().color(QPalette::Text);
    const QRect footer = grid.footer();
    painter.setPen(QPen(mix(text, palette().color(QPalette::Base), 0.85), 1));
    painter.drawLine(QPointF(footer.left() + 2, footer.top() + 0.5),
                     QPointF(footer.right() - 1, footer.top() + 0.5));

    if (footer == m_hover) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hoverColor(palette()));
        painter.drawRoundedRect(QRectF(footer).adjusted(2, 3, -2, -1), grid.pad, grid.pad);
    }
    const QFontMetrics metrics(grid.dayFont);
    const int ring = metrics.height() * 2 / 3;
    const QRect line = todayLineFor(grid);
    const qreal pen = std::max(1.5, grid.pad / 2.5);
    painter.setPen(QPen(kTodayColor, pen));
    painter.setBrush(Qt::NoBrush);
    // The extra pixel down makes up for the rule at the top of the footer; the text's rectangle is
    // shifted likewise.
    painter.drawEllipse(QRectF(line.left(), footer.center().y() - ring / 2.0 + 1, ring, ring));
    painter.setFont(grid.dayFont);
    painter.setPen(text);
    // right() - left() is one less than the width, so the + 2 gives the text one pixel more than
    // its measured width.
    painter.drawText(QRect(line.left() + ring + grid.pad, footer.top() + 1,
                           line.right() - line.left() - ring - grid.pad + 2, footer.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, todayText());
}

bool MonthCalendar::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        showDayToolTip(static_cast<const QHelpEvent &>(*event));
        // Returning true ends the handling here, so QWidget does not show a tooltip of its own.
        return true;
    }
    return QWidget::event(event);
}

QString MonthCalendar::dayToolTip(const QPoint &pos) const
{
    const std::optional<HolidayMark> mark = holidayMarkOn(dayAt(layout(), pos));
    return mark ? holidayText(*mark) : QString();
}

// A holiday's name shows while the pointer stays on its day; any other spot has no tooltip.
void MonthCalendar::showDayToolTip(const QHelpEvent &event)
{
    const QString text = dayToolTip(event.pos());
    QRect cell;
    dayAt(layout(), event.pos(), &cell);
    // Passing the cell lets Qt hide the tooltip as soon as the pointer leaves that day.
    if (!text.isEmpty())
        QToolTip::showText(event.globalPos(), text, this, cell);
    else
        QToolTip::hideText();
}

void MonthCalendar::resizeEvent(QResizeEvent *event)
{
    // Stores the month now shown as first, so later moves start from what the user sees at the new
    // size.
    m_first = firstVisibleMonth();
    // The old rectangle belongs to the previous layout and could match nothing or the wrong spot;
    // the next mouse move sets it anew.
    m_hover = QRect();
    QWidget::resizeEvent(event);
}

void MonthCalendar::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::LocaleChange:
        // The spoken dates are worded by the locale, so they are rebuilt with it.
        updateAccessibleTexts();
        m_first = firstVisibleMonth();
        m_hover = QRect();
        // The size hint is measured from the font and the locale's names, so a parent layout has
        // to ask for it again.
        updateGeometry();
        update();
        break;
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}

void MonthCalendar::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        pick(m_date.addDays(-1));
        break;
    case Qt::Key_Right:
        pick(m_date.addDays(1));
        break;
    case Qt::Key_Up:
        pick(m_date.addDays(-7));
        break;
    case Qt::Key_Down:
        pick(m_date.addDays(7));
        break;
    case Qt::Key_PageUp:
        // addMonths falls back to the month's last day when needed: 31 March goes to 28 or 29
        // February, and Page Down from there gives 28 or 29 March, not the 31st.
        pick(m_date.addMonths(-1));
        break;
    case Qt::Key_PageDown:
        pick(m_date.addMonths(1));
        break;
    case Qt::Key_Home:
        pick(m_today);
        break;
    default:
        // Other keys go to the base class without being accepted here, so a parent can still use
        // them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MonthCalendar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Layout grid = layout();
    const QPoint pos = event->position().toPoint();
    if (grid.previousArrow().contains(pos))
        scrollMonths(-1);
    else if (grid.nextArrow().contains(pos))
        scrollMonths(1);
    else if (const QDate day = dayAt(grid, pos); day.isValid())
        pick(day);
    else if (grid.footer().contains(pos))
        pick(m_today);
    // A press can come without a move before it, for instance after a resize has cleared the
    // hover.
    m_hover = hoverRectAt(pos);
    event->accept();
}

void MonthCalendar::mouseMoveEvent(QMouseEvent *event)
{
    const QRect hover = hoverRectAt(event->position().toPoint());
    // Moves arrive constantly, so a repaint is asked for only when another spot lights up.
    if (hover != m_hover) {
        m_hover = hover;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void MonthCalendar::leaveEvent(QEvent *event)
{
    if (!m_hover.isNull()) {
        m_hover = QRect();
        update();
    }
    QWidget::leaveEvent(event);
}

void MonthCalendar::pick(const QDate &date)
{
    // Picking the day already picked emits nothing.
    if (!date.isValid() || date == m_date)
        return;
    // Has to come before m_date changes, because firstVisibleMonth() still needs the old day to
    // tell what is on screen.
    m_first = keepInView(firstVisibleMonth(), date, visibleMonthCount());
    m_date = date;
    updateAccessibleTexts();
    update();
    // Emitted last, so a slot that reads date() or firstVisibleMonth() gets the new state.
    emit dateChanged(m_date);
}

// The arrows turn the pages and carry the picked day along, so it stays in view.
void MonthCalendar::scrollMonths(int months)
{
    const QDate first = firstVisibleMonth().addMonths(months);
    // The view and the day move by the same number of months, so the day stays in the same block.
    // A 31st turns into the last day of a shorter month and stays on that number when scrolling
    // on.
    const QDate date = m_date.addMonths(months);
    // At the ends of the range QDate can hold nothing moves, rather than one of the two dates
    // changing alone.
    if (!first.isValid() || !date.isValid())
        return;
    m_first = first;
    m_date = date;
    updateAccessibleTexts();
    update();
    emit dateChanged(m_date);
}

// Setting either text tells the accessibility clients that it changed.
void MonthCalendar::updateAccessibleTexts()
{
    const QString name = todayText();
    // Compared first, so repeated calls do not announce a text that is still the same.
    if (accessibleName() != name)
        setAccessibleName(name);
    QString description = locale().toString(m_date, QLocale::LongFormat);
    if (const std::optional<HolidayMark> mark = holidayMarkOn(m_date))
        description += QStringLiteral(": ") + holidayText(*mark);
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
}

} // namespace calend

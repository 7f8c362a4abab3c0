// The calendar page's month calendar: as many whole months as fit, today circled and
// named below them, one picked day, national holidays and optional days in colours of
// their own with their names as tooltips. Drawn by hand so the layout follows the font size.
#pragma once

#include <functional>
#include <QDate>
#include <QRect>
#include <QTimer>
#include <QWidget>

class QHelpEvent;

namespace calend {

class MonthCalendar : public QWidget
{
    Q_OBJECT

public:
    explicit MonthCalendar(QWidget *parent = nullptr);

    // Picks a date and shows its month; does not emit dateChanged.
    void setDate(const QDate &date);
    QDate date() const { return m_date; }

    // Points as given; odd values are clamped only when drawing.
    void setFontSize(int points);
    int fontSize() const { return m_points; }

    // The source of today's date (QDate::currentDate by default); takes effect at once.
    void setClock(std::function<QDate()> clock);
    QDate today() const { return m_today; }
    // Asks the clock again and moves the circle when the day has changed.
    void refreshToday();
    // "Hoje: " and today in the locale's short format, as shown below the months.
    QString todayText() const;

    int visibleMonthCount() const;
    QDate firstVisibleMonth() const;
    // Null when the day's month is not shown.
    QRect dayRect(const QDate &day) const;
    Qt::DayOfWeek firstDayShown() const;
    // The tooltip at `pos`: the name of the holiday or optional day there, else empty.
    QString dayToolTip(const QPoint &pos) const;
    // The arrow that scrolls by step months: -1 left of the first title, +1 right of the last.
    QRect scrollArrowRect(int step) const;
    // The first shown month's block: its title, weekday names and six weeks.
    QRect firstMonthRect() const;
    // The "Hoje" line below the months: its ring and its text.
    QRect todayLineRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Only for the user's picks (keys, clicks, scroll arrows).
    void dateChanged(QDate date);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Layout;
    Layout layout() const;
    Layout layoutFor(const QFont &font) const;
    // The least size that shows one whole month, its arrows and the "Hoje" line.
    QSize oneMonthSize(const Layout &grid) const;
    QRect shownArea() const;
    QDate dayAt(const Layout &grid, const QPoint &pos, QRect *cell = nullptr) const;
    QRect hoverRectAt(const QPoint &pos) const;
    void paintMonth(QPainter &painter, const Layout &grid, int index) const;
    void paintArrows(QPainter &painter, const Layout &grid) const;
    void paintFooter(QPainter &painter, const Layout &grid) const;
    QRect todayLineFor(const Layout &grid) const;
    void showDayToolTip(const QHelpEvent &event);
    void pick(const QDate &date);
    // Screen readers hear today's date as the name and the picked day (with its holiday,
    // if any) as the description.
    void updateAccessibleTexts();
    void scrollMonths(int months);

    QDate m_date;
    QDate m_first; // day 1 of the first shown month
    QDate m_today;
    int m_points = 8;
    std::function<QDate()> m_clock;
    QTimer m_clockTimer;
    QRect m_hover;
};

} // namespace calend

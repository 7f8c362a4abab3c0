/*
 * Hosts one month calendar as a page and passes font and date set-up on to it; a single flag
 * decides whether a page resize also resizes the calendar.
 */
#include "calendar_page.h"

#include "widgets/month_calendar.h"

namespace calend {

CalendarPage::CalendarPage(std::function<QDate()> clock, QWidget *parent)
    : PageWidget("TS_CALEND", parent), CALEND(new MonthCalendar(this))
{
    CALEND->setObjectName(QStringLiteral("CALEND"));
    setMainControl(CALEND);
    CALEND->setGeometry(rect());
    if (clock)
        CALEND->setClock(std::move(clock));
    // Comes after setClock, so that today() can answer from the clock passed in.
    CALEND->setDate(CALEND->today());
}

void CalendarPage::showAction()
{
    emit settingsChanged();
}

void CalendarPage::fillSettings(SettingsSnapshot &snapshot) const
{
    snapshot.calendarFontSize = fontSize();
}

void CalendarPage::setFontSize(int points)
{
    CALEND->setFontSize(points);
}

int CalendarPage::fontSize() const
{
    return CALEND->fontSize();
}

void CalendarPage::setAttached(bool attached)
{
    attached_ = attached;
    // Attaching fits the calendar to the page at once, making up for resizes skipped while
    // detached; detaching leaves its geometry alone.
    if (attached_)
        CALEND->setGeometry(rect());
}

void CalendarPage::resizeEvent(QResizeEvent *event)
{
    PageWidget::resizeEvent(event);
    if (attached_)
        CALEND->setGeometry(rect());
    else
        CALEND->update(); // it lays itself out in the part the page shows
}

} // namespace calend

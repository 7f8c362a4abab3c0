#include "calendar_page.h"

#include "app/U_CALENDARIO.h"
#include "widgets/month_calendar.h"
#include "widgets/page_control.h"

namespace calend {

CalendarHost::CalendarHost(QWidget *parent) : QWidget(parent) {}

void CalendarHost::setCalendar(MonthCalendar *calendar)
{
    calendar_ = calendar;
    calendar_->setGeometry(rect());
}

void CalendarHost::setAttached(bool attached)
{
    attached_ = attached;
    if (attached_ && calendar_)
        calendar_->setGeometry(rect());
}

void CalendarHost::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (attached_ && calendar_)
        calendar_->setGeometry(rect());
}

void buildCalendarPage(TF_CALENDARIO &window)
{
    auto *page = new CalendarHost;
    page->setObjectName(QStringLiteral("TS_CALEND"));
    window.TS_CALEND = page;
    window.calendarHost = page;
    window.CALEND = new MonthCalendar(page);
    window.CALEND->setObjectName(QStringLiteral("CALEND"));
    page->setCalendar(window.CALEND);
    window.PC_GERAL->addPage(page);
}

void TF_CALENDARIO::TS_CALENDShow()
{
    GRA_SISTEMA();
}

} // namespace calend

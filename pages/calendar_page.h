// The calendar page: the month calendar, which follows the page's size while
// attached and keeps its own size while detached (the compact strip).
#pragma once

#include <QWidget>

namespace calend {

class MonthCalendar;
class TF_CALENDARIO;

class CalendarHost : public QWidget
{
    Q_OBJECT

public:
    explicit CalendarHost(QWidget *parent = nullptr);

    void setCalendar(MonthCalendar *calendar);
    void setAttached(bool attached);
    bool isAttached() const { return attached_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MonthCalendar *calendar_ = nullptr;
    bool attached_ = true;
};

void buildCalendarPage(TF_CALENDARIO &window);

} // namespace calend

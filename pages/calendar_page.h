// The calendar page: the month calendar, which follows the page's size while
// attached and keeps its own size while detached (the compact strip).
#pragma once

#include "page_widget.h"

#include <functional>
#include <QDate>

namespace calend {

class MonthCalendar;

class CalendarPage : public PageWidget
{
    Q_OBJECT

public:
    // The calendar opens on the day `clock` gives.
    explicit CalendarPage(std::function<QDate()> clock, QWidget *parent = nullptr);

    // The calendar button attaches the calendar again.
    void chosen() override { setAttached(true); }
    // Showing the calendar only saves the settings.
    void showAction() override;
    void fillSettings(SettingsSnapshot &snapshot) const override;

    void setFontSize(int points);
    int fontSize() const;

    // "Diminuir" detaches the calendar; the calendar button attaches it again.
    void setAttached(bool attached);
    bool isAttached() const { return attached_; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    MonthCalendar *CALEND;
    bool attached_ = true;
};

} // namespace calend

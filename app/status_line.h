// The window's status bar: a message longer than the bar is cut with "…" and shown
// whole in the bar's tooltip.
#pragma once

#include <QStatusBar>

namespace calend {

class StatusLine : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusLine(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace calend

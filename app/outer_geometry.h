// The window's place and size as the program stores them: the outer frame, in
// screen pixels. Qt moves and sizes the client area, and learns the frame's
// extent only once the window manager has framed the window (and again when the
// window leaves maximized), so a requested outer geometry is applied again until
// the frame matches it.
#pragma once

#include <optional>
#include <QDeadlineTimer>
#include <QMargins>
#include <QObject>
#include <QRect>

class QTimer;
class QWidget;

namespace calend {

class OuterGeometry : public QObject
{
    Q_OBJECT

public:
    explicit OuterGeometry(QWidget &window);

    // Until the window is first displayed (shown and not minimized) this is the
    // outer geometry it is meant to have: a window framed while minimized has a
    // client of the outer size, and its frame would otherwise be counted again.
    // Maximized, it is the frame as it fills the screen.
    QRect outer() const;
    // Maximized or full screen, the outer geometry from before; else outer().
    QRect normalOuter() const;
    // No larger than the available area of the screen the window lands on.
    void setOuter(const QRect &requested);
    // One side of the outer geometry, the others as they are.
    void setTop(int top) { setSide(&QRect::moveTop, top); }
    void setLeft(int left) { setSide(&QRect::moveLeft, left); }
    void setWidth(int width) { setSide(&QRect::setWidth, width); }
    void setHeight(int height) { setSide(&QRect::setHeight, height); }

    // The window moved, was resized, shown or changed state.
    void follow();
    // Looks for the frame for a short while (no event says when it is known).
    void watch();
    // A window stored on a screen that is gone is brought back onto the primary one.
    void keepOnScreen();

private:
    void setSide(void (QRect::*set)(int), int value);

    QWidget &window_;
    // The outer geometry asked for before the frame was known; applied again.
    std::optional<QRect> pending_;
    int settleAttempts_ = 0;
    QRect lastSettledFrom_;
    bool holdUntilWatchEnds_ = false;
    QTimer *watch_ = nullptr;
    QDeadlineTimer watchDeadline_;
    // The outer geometry last asked for: what the window reports until it is displayed.
    QRect intended_;
    bool displayed_ = false;
    // The frame's extent last seen in the normal state, for leaving maximized.
    std::optional<QMargins> normalFrame_;
};

} // namespace calend

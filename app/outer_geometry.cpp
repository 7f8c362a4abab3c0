#include "outer_geometry.h"

#include <algorithm>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace calend {

namespace {

QMargins frameExtent(const QWidget &window)
{
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// The screen a window with this outer geometry lands on: the one it covers most,
// else the primary screen.
const QScreen *landingScreen(const QRect &outer)
{
    const QScreen *best = nullptr;
    qint64 bestArea = 0;
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        const QRect common = screen->geometry().intersected(outer);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best ? best : QGuiApplication::primaryScreen();
}

// No larger than the available area of the screen the window lands on (a huge
// stored size would take the program down with it); a side that had to shrink
// is also kept within that area.
QRect fitToScreen(const QRect &outer)
{
    QRect fitted(outer.topLeft(), outer.size().expandedTo(QSize(1, 1)));
    const QScreen *screen = landingScreen(fitted);
    if (!screen)
        return fitted;
    const QRect area = screen->availableGeometry();
    if (fitted.width() > area.width()) {
        fitted.setWidth(area.width());
        fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    }
    if (fitted.height() > area.height()) {
        fitted.setHeight(area.height());
        fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    }
    return fitted;
}

constexpr Qt::WindowStates kFilling = Qt::WindowMaximized | Qt::WindowFullScreen;
// How many times the outer geometry is applied again while the frame settles.
constexpr int kSettleAttempts = 8;

} // namespace

QRect OuterGeometry::outer() const
{
    if (!displayed_)
        return intended_;
    if (window_.windowState() & kFilling) {
        // The frame as it fills the screen: the widget's frame extent can still be
        // the one from before, which reaches past the screen's edges.
        QMargins frame = frameExtent(window_);
        if (const QWindow *handle = window_.windowHandle())
            frame = handle->frameMargins();
        QRect outer = window_.geometry().marginsAdded(frame);
        if (const QScreen *screen = landingScreen(outer))
            outer = outer.intersected(screen->geometry());
        return outer;
    }
    return window_.frameGeometry();
}

// Qt keeps the client's geometry from before maximizing; the frame around it is
// the one last seen in the normal state.
QRect OuterGeometry::normalOuter() const
{
    const QRect client = window_.normalGeometry();
    if (!displayed_ || !(window_.windowState() & kFilling) || !client.isValid())
        return outer();
    return client.marginsAdded(normalFrame_.value_or(frameExtent(window_)));
}

// The place is the frame's: the window manager puts the frame's corner there. The
// size is the frame's too, which needs the frame's extent; a window manager tells it
// only once it has framed the window, and tells it again when the window leaves
// maximized, so until the frame matches the size is applied again.
void OuterGeometry::setSide(void (QRect::*set)(int), int value)
{
    QRect rect = outer();
    (rect.*set)(value);
    setOuter(rect);
}

void OuterGeometry::setOuter(const QRect &requested)
{
    const QRect outer = fitToScreen(requested);
    intended_ = outer;
    const bool leavesFilling = (window_.windowState() & kFilling) != 0;
    if (leavesFilling)
        window_.setWindowState(window_.windowState() & ~kFilling);
    QMargins frame = frameExtent(window_);
    if (leavesFilling && normalFrame_)
        frame = *normalFrame_;
    // Settled before moving: the move and resize events follow the frame at once.
    const bool settles = !displayed_ || frame.isNull() || leavesFilling;
    pending_ = settles ? std::optional<QRect>(outer) : std::nullopt;
    lastSettledFrom_ = QRect();
    settleAttempts_ = 0;
    // The window manager restores the size from before maximizing in its own
    // time, possibly after this size: hold the size for the whole watch.
    holdUntilWatchEnds_ = leavesFilling;
    window_.move(outer.topLeft());
    window_.resize(outer.size().shrunkBy(frame).expandedTo(QSize(1, 1)));
    if (settles) {
        lastSettledFrom_ = window_.frameGeometry();
        if (displayed_)
            watch();
    }
}

void OuterGeometry::follow()
{
    if (window_.isVisible() && !window_.isMinimized())
        displayed_ = true;
    const QMargins frame = frameExtent(window_);
    if (!displayed_ || frame.isNull() || (window_.windowState() & (kFilling | Qt::WindowMinimized)))
        return;
    if (!pending_) {
        normalFrame_ = frame;
        return;
    }
    const QRect now = window_.frameGeometry();
    if (now == *pending_) {
        normalFrame_ = frame;
        if (!holdUntilWatchEnds_)
            pending_.reset();
        return;
    }
    // Applied again only when the window manager changed something since, and a
    // few times at most, so a window manager that will not agree is not fought.
    if (now == lastSettledFrom_ || settleAttempts_ >= kSettleAttempts)
        return;
    ++settleAttempts_;
    lastSettledFrom_ = now;
    window_.move(pending_->topLeft());
    window_.resize(pending_->size().shrunkBy(frame).expandedTo(QSize(1, 1)));
}

// No event says when the window manager has framed the window (or reframed it
// after maximized), so look for the frame for a short while.
void OuterGeometry::watch()
{
    watchDeadline_ = QDeadlineTimer(2000);
    if (watch_)
        return;
    watch_ = new QTimer(this);
    watch_->setInterval(20);
    connect(watch_, &QTimer::timeout, this, [this] {
        follow();
        if (!pending_ || watchDeadline_.hasExpired()) {
            pending_.reset();
            holdUntilWatchEnds_ = false;
            watch_->deleteLater();
            watch_ = nullptr;
        }
    });
    watch_->start();
}

// A window stored on a screen that is gone would be out of reach: bring it back
// onto the primary screen, keeping its size where it fits.
void OuterGeometry::keepOnScreen()
{
    const QRect frame = outer();
    const auto screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (screen->availableGeometry().intersects(frame))
            return;
    }
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return;
    const QRect area = primary->availableGeometry();
    const int width = std::min(frame.width(), area.width());
    const int height = std::min(frame.height(), area.height());
    const int left = std::clamp(frame.left(), area.left(), area.right() - width + 1);
    const int top = std::clamp(frame.top(), area.top(), area.bottom() - height + 1);
    setOuter(QRect(left, top, width, height));
}

OuterGeometry::OuterGeometry(QWidget &window) : QObject(&window), window_(window) {}

} // namespace calend

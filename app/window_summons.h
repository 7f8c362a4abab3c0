// The window brought forward from anywhere and sent back: by the desktop-wide key
// (system/global_shortcut.h) and by a click on the tray icon, where the desktop has
// a tray. The icon's menu lists the pages and "Sair".
#pragma once

#include "storage/pages.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QObject>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace calend {

class GlobalShortcut;

class WindowSummons : public QObject
{
    Q_OBJECT

public:
    // What the tray's menu does through the window.
    struct Actions
    {
        // As the page's toolbar button or menu item does (the same questions).
        std::function<void(Page)> choosePage;
        // As closing the window does (saves, asks).
        std::function<void()> quit;
        // A note in the status line.
        std::function<void(const QString &)> tell;
        // Whether the desktop's taskbar holds the focus now; none: it never does.
        std::function<bool()> taskbarHasTheFocus;
    };

    // `shortcut`: none, no key (the window is summoned by the tray alone).
    WindowSummons(QWidget &window, std::shared_ptr<GlobalShortcut> shortcut, Actions actions);

    // Sends the window back (minimized) when it is in front and has the keyboard;
    // otherwise brings it forward as it was, on its page, at its size and place.
    void toggle(const QByteArray &activationToken = QByteArray());

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeTrayIcon();
    // As toggle(), for a click on the tray icon, which may have taken the keyboard from
    // the window in front.
    void toggleFromTray();

    QWidget &window_;
    std::shared_ptr<GlobalShortcut> shortcut_;
    Actions actions_;
    QSystemTrayIcon *tray_ = nullptr;
    QMenu *trayMenu_ = nullptr;
    // The window last lost the keyboard to the taskbar (set at each activation change).
    bool lostToTaskbar_ = false;
};

// Restores the window from minimized (keeping maximized or its size step), raises it
// and gives it the keyboard; `activationToken` is what lets a Wayland compositor do so.
void bringForward(QWidget &window, const QByteArray &activationToken = QByteArray());

} // namespace calend

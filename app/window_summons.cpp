#include "window_summons.h"

#include "page_table.h"
#include "system/global_shortcut.h"
#include "widgets/glyphs.h"

#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace calend {

WindowSummons::WindowSummons(QWidget &window, std::shared_ptr<GlobalShortcut> shortcut, Actions actions)
    : QObject(&window), window_(window), shortcut_(std::move(shortcut)), actions_(std::move(actions))
{
    setObjectName(QStringLiteral("windowSummons"));
    makeTrayIcon();
    window_.installEventFilter(this);
    if (!shortcut_)
        return;
    connect(shortcut_.get(), &GlobalShortcut::activated, this,
            [this](const QByteArray &token) { toggle(token); });
    // Said quietly: the program works without the key.
    connect(shortcut_.get(), &GlobalShortcut::unavailable, this, [this](const QString &reason) {
        if (actions_.tell)
            actions_.tell(
                QStringLiteral("Atalho %1 indisponível: %2").arg(GlobalShortcut::keyText(), reason));
    });
    shortcut_->enable();
}

void WindowSummons::makeTrayIcon()
{
    // The menu is the window's child, so it goes with it; the icon never keeps the
    // program running once the window is closed.
    trayMenu_ = new QMenu(&window_);
    trayMenu_->setObjectName(QStringLiteral("trayMenu"));
    for (const PageEntry &entry : pageTable()) {
        const Page page = entry.page;
        QString caption = QString::fromUtf8(entry.caption);
        caption.remove(QLatin1Char('&'));
        QAction *item = trayMenu_->addAction(caption);
        item->setObjectName(QStringLiteral("trayPage%1").arg(pageIndex(page) + 1));
        connect(item, &QAction::triggered, this, [this, page] {
            bringForward(window_);
            if (actions_.choosePage)
                actions_.choosePage(page);
        });
    }
    trayMenu_->addSeparator();
    QAction *quit = trayMenu_->addAction(QStringLiteral("Sair"));
    quit->setObjectName(QStringLiteral("traySair"));
    connect(quit, &QAction::triggered, this, [this] {
        if (actions_.quit)
            actions_.quit();
    });

    QIcon icon = window_.windowIcon();
    if (icon.isNull()) // on Windows the window shows the executable's icon, not a Qt one
        icon = glyphIcon(Glyph::Calendar);
    tray_ = new QSystemTrayIcon(icon, this);
    tray_->setObjectName(QStringLiteral("trayIcon"));
    tray_->setToolTip(window_.windowTitle());
    tray_->setContextMenu(trayMenu_);
    connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            toggleFromTray();
    });
    // Also where no tray is there yet: Qt shows the icon once a tray comes (a panel
    // started after the program at the session's start).
    if (QSystemTrayIcon::isSystemTrayAvailable() || QGuiApplication::platformName() == QLatin1String("xcb"))
        tray_->show();
}

void WindowSummons::toggle(const QByteArray &activationToken)
{
    if (window_.isVisible() && !window_.isMinimized() && window_.isActiveWindow()) {
        window_.showMinimized();
        return;
    }
    bringForward(window_, activationToken);
}

void WindowSummons::toggleFromTray()
{
    // On Windows the click has given the taskbar the keyboard: the window counts as in
    // front when it held the keyboard until then.
    if (lostToTaskbar_ && window_.isVisible() && !window_.isMinimized())
        window_.showMinimized();
    else
        toggle();
}

bool WindowSummons::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window_ && event->type() == QEvent::ActivationChange)
        lostToTaskbar_ =
            !window_.isActiveWindow() && actions_.taskbarHasTheFocus && actions_.taskbarHasTheFocus();
    return QObject::eventFilter(watched, event);
}

void bringForward(QWidget &window, const QByteArray &activationToken)
{
    // Qt's Wayland plugin activates a window with the token it finds in the
    // environment, and clears it once used; elsewhere the token means nothing.
    if (!activationToken.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", activationToken);
    window.setWindowState((window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace calend

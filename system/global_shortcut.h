// A key that reaches the program from anywhere on the desktop, whichever window has
// the keyboard: Ctrl+Alt+C. Each platform takes it its own way (Windows: a hot key
// of the thread; X11: a grab on the root window; Wayland: the desktop portal's
// global shortcuts, where the desktop offers them), chosen by CMake.
//
// Ctrl+Alt with a letter is left alone by the usual desktops (they take Ctrl+Alt+T,
// Ctrl+Alt+L, Ctrl+Alt+Del, Ctrl+Alt+arrows), and C is the calendar's letter.
#pragma once

#include <memory>
#include <QByteArray>
#include <QObject>
#include <QString>

namespace calend {

class GlobalShortcut : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The key as the user is told it.
    static QString keyText() { return QStringLiteral("Ctrl+Alt+C"); }

    // Asks the desktop for the key. The answer may come later: `activated` from then
    // on, or `unavailable` once (the key is taken, or the desktop offers no such thing).
    virtual void enable() = 0;

signals:
    // The key was pressed. `activationToken`: what lets a Wayland compositor give the
    // window the focus, empty where there is none.
    void activated(const QByteArray &activationToken);
    // Why the key cannot work here, in the user's words.
    void unavailable(const QString &reason);
};

// The desktop's own (for the session this program runs in).
std::shared_ptr<GlobalShortcut> desktopGlobalShortcut();

} // namespace calend

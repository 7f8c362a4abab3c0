// Asking the desktop to open a text the user listed: a web address, a document or a
// program. The whole text is one target; it is never split into arguments nor given
// to a command shell. What cannot be opened is told, never dropped silently.
#pragma once

#include <QString>
#include <QUrl>

class QWindow;

namespace calend {

class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // Asks the desktop to open `target`. Returns what the user is told when it cannot
    // be opened (Portuguese, naming the entry), empty when the request went out.
    // `owner` is the window the request comes from: on Windows the shell's own
    // windows (a program's first window, a choice of handler) belong to it.
    virtual QString open(const QString &target, QWindow *owner) = 0;
};

// What a listed text is, the same on every platform.
struct OpenRequest
{
    enum class Kind
    {
        Nothing,         // blank: nothing to open, nothing to tell
        WebAddress,      // with a scheme, or a host name ("uol.com.br", "www.x.org/a")
        Document,        // an absolute path that is there: opened with its handler
        Program,         // an absolute path or a bare name found: started without arguments
        MissingPath,     // an absolute path that is not there
        RelativePath,    // a path from the working folder, which means nothing to the user
        ProgramNotFound, // a bare name that is no program the platform can find
    };
    Kind kind = Kind::Nothing;
    QUrl url;        // WebAddress and Document
    QString program; // Program: its absolute path
};

// Classifies `target`. A bare name is looked up as a program first (PATH; on Windows
// also the programs registered by name), never in the working folder; a host name
// without a scheme is an https address (an IPv4 address, usually a device on the
// local network, http).
OpenRequest classifyOpenTarget(const QString &target);

// Whether the request names something to open.
bool canOpen(const OpenRequest &request);

// The one text the Windows shell is given for a request that can open: the URL, or
// the path with backslashes.
QString shellTarget(const OpenRequest &request);

// What the user is told when `target` cannot open as `request` says; empty when it can.
QString refusalText(const QString &target, const OpenRequest &request);

// What the user is told when the Windows shell refused `target` with `code` (a
// ShellExecute result of 32 or less).
QString shellErrorText(const QString &target, long long code);

// What the user is told when the desktop would not start what `target` names.
QString startFailureText(const QString &target);

// The real desktop: the default browser, file manager or document viewer, or the
// program itself.
class DesktopShellOpener : public ShellOpener
{
public:
    QString open(const QString &target, QWindow *owner) final;

protected:
    // Hands a request that can open to the desktop (one implementation per platform);
    // returns what the user is told when it fails, empty when it went out.
    virtual QString start(const OpenRequest &request, const QString &target, QWindow *owner);
};

} // namespace calend

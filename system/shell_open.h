// Asking the desktop to open a text the user listed: a web address, a document or a
// program. The whole text is one target; it is never split into arguments nor given
// to a command shell, and what happens next is not the program's concern.
#pragma once

#include <QString>
#include <QUrl>

class QWindow;

namespace calend {

class ShellOpener
{
public:
    virtual ~ShellOpener() = default;
    // Fire and forget: the outcome is ignored and nothing is reported. `owner` is the
    // window the request comes from: on Windows the shell's own messages (a program
    // that cannot be found, say) belong to it.
    virtual void open(const QString &target, QWindow *owner) = 0;
};

// The real desktop: the default browser, file manager or document viewer, or the
// program itself. On Windows the shell gets the text as it is.
class DesktopShellOpener : public ShellOpener
{
public:
    void open(const QString &target, QWindow *owner) override;
};

struct OpenRequest
{
    enum class Kind
    {
        Nothing,
        WebAddress,
        Document,
        Program
    };
    Kind kind = Kind::Nothing;
    QUrl url;        // WebAddress and Document
    QString program; // Program: started without arguments
};

// How the desktop opens `target` where there is no Windows shell to ask.
OpenRequest classifyOpenTarget(const QString &target);

} // namespace calend

// A real main window over a temporary executable folder, with every outside
// service recorded instead of performed.
#pragma once

#include "app/U_CALENDARIO.h"
#include "pages/annotations_page.h"
#include "pages/calendar_page.h"
#include "pages/link_list_page.h"
#include "system/shell_open.h"
#include "tests/support/fake_autostart.h"
#include "tests/support/fake_global_shortcut.h"
#include "tests/support/scripted_questions.h"
#include "widgets/cp1252.h"
#include "widgets/file_open_dialog.h"

#include <memory>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

// A control of the window, found by its design name.
template <typename T> T *ui(QObject &window, const char *name)
{
    T *child = window.findChild<T *>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

struct RecordingShell : calend::ShellOpener
{
    QStringList opened;
    QList<QWindow *> owners; // the owner given with each request, in the same order
    QString open(const QString &target, QWindow *owner) override
    {
        opened << target;
        owners << owner;
        return {};
    }
};

struct ScriptedDialog : calend::FileOpenDialog
{
    bool confirm = false;
    QString choice;
    int shown = 0;
    QString seenFileName, seenDir;
    int seenFilter = 0;
    bool execute(QWidget *) override
    {
        ++shown;
        seenFileName = fileName;
        seenDir = initialDir;
        seenFilter = filterIndex;
        if (confirm)
            fileName = choice;
        return confirm;
    }
};

class WindowFixture : public ScriptedQuestions
{
public:
    WindowFixture()
    {
        shell = std::make_shared<RecordingShell>();
        dialog = std::make_shared<ScriptedDialog>();
        // Leaving an edited page drops the edits unless a test says otherwise, as
        // the program did before it asked.
        answers.insert(calend::QuestionId::SaveChanges, QStringLiteral("Descartar"));
    }

    // The program's folder: the temporary folder, or a folder of that name in it.
    QString exeFolder() const { return programFolder.isEmpty() ? dir.path() : dir.filePath(programFolder); }
    QString dataFolder() const { return exeFolder() + QStringLiteral("/CALEND/"); }
    QString dataPath(const QString &name) const { return dataFolder() + name; }
    // A data file's path as the program's messages name it (on Windows with '\\').
    QString shownPath(const QString &name) const { return QDir::toNativeSeparators(dataPath(name)); }

    // Writes a data file from Windows-1252 bytes (given as Latin-1/escaped literals).
    void writeData(const QString &name, const QByteArray &bytes) const
    {
        QDir().mkpath(dataFolder());
        QFile file(dataPath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray readData(const QString &name) const
    {
        QFile file(dataPath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The window's outside world: this fixture's folders, records and answers, the
    // start-with-the-session entry in memory.
    calend::Environment environment()
    {
        calend::Environment env;
        env.executableFolder = exeFolder();
        env.executablePath = exeFolder() + QStringLiteral("/P_CALENDARIO");
        env.showError = [this](QWidget *, const QString &message) {
            errors << message;
        };
        env.ask = asker();
        env.shell = desktop ? desktop : std::shared_ptr<calend::ShellOpener>(shell);
        env.fileDialog = dialog;
        env.today = [this] {
            return today;
        };
        env.unsavedCopyAfter = unsavedCopyAfter;
        env.autostart = autostart;
        env.globalShortcut = globalShortcut;
        env.taskbarHasTheFocus = [this] {
            return taskbarHasTheFocus;
        };
        // Recovery copies and copies of saves in place go to a state folder of the test's own.
        env.stateFolder = stateFolder();
        return env;
    }
    QString stateFolder() const { return dir.filePath(QStringLiteral("state")); }

    // Creates the window (running its creation steps) without showing it.
    calend::TF_CALENDARIO &create()
    {
        window = std::make_unique<calend::TF_CALENDARIO>(environment());
        return *window;
    }

    // Creates and shows the window as the program does, and lets the first
    // display's show action run.
    calend::TF_CALENDARIO &start()
    {
        create();
        if (window->startsMinimized())
            window->showMinimized();
        else
            window->show();
        QCoreApplication::processEvents();
        return *window;
    }

    // Shown and made the active window, so focus and shortcuts behave as on a desktop.
    calend::TF_CALENDARIO &startActive()
    {
        calend::TF_CALENDARIO &w = start();
        if (w.isMinimized())
            w.showNormal();
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            qFatal("the window did not become active");
        QCoreApplication::processEvents();
        return w;
    }

    QTemporaryDir dir;
    QString programFolder;
    QDate today{2026, 12, 16};
    // Long enough that no test's typing is copied aside unless it asks for it.
    std::chrono::milliseconds unsavedCopyAfter = std::chrono::hours(1);
    QStringList errors;
    std::shared_ptr<RecordingShell> shell;
    // When set, the window opens entries through this one instead of `shell`.
    std::shared_ptr<calend::ShellOpener> desktop;
    std::shared_ptr<ScriptedDialog> dialog;
    std::shared_ptr<FakeAutostart> autostart = std::make_shared<FakeAutostart>();
    std::shared_ptr<FakeGlobalShortcut> globalShortcut = std::make_shared<FakeGlobalShortcut>();
    // What the window is told of the desktop's taskbar holding the focus.
    bool taskbarHasTheFocus = false;
    std::unique_ptr<calend::TF_CALENDARIO> window;
};

// A table file from cell texts, as the program writes them.
inline QByteArray tableFile(int cols, const QList<QStringList> &rows)
{
    QByteArray bytes = QByteArray::number(cols) + "\r\n" + QByteArray::number(rows.size()) + "\r\n";
    for (const QStringList &row : rows) {
        for (int col = 0; col < cols; ++col)
            bytes += QByteArray::fromStdString(calend::toCp1252(row.value(col))) + '\xA6';
        bytes += "\r\n";
    }
    return bytes;
}

// A 6 x 6 settings file with the given cells set: {col, row, text}.
struct SettingsCell
{
    int col;
    int row;
    QString text;
};
inline QByteArray settingsFile(const QList<SettingsCell> &cells)
{
    QList<QStringList> rows(6, QStringList(6));
    for (const SettingsCell &cell : cells)
        rows[cell.row][cell.col] = cell.text;
    return tableFile(6, rows);
}

// Cell (col, row) of a table file's bytes.
inline QString fileCell(const QByteArray &file, int col, int row)
{
    const QStringList lines = calend::fromCp1252(file.toStdString()).split(QStringLiteral("\r\n"));
    return lines.value(row + 2).split(QChar(0xA6)).value(col);
}

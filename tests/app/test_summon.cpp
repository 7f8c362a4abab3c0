// The window summoned from anywhere: the desktop-wide key and a click on the tray
// icon bring it forward as it was (its page, its size step and place) and send it
// back when it is in front; the tray's menu chooses pages and quits as the window's
// own controls do; the icon never keeps the program running after a close.
#include "tests/support/window_fixture.h"
#include "widgets/page_control.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>

using namespace calend;

namespace {

const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");

enum class Summon
{
    Key,
    TrayClick,
};

void summon(WindowFixture &f, Summon how)
{
    if (how == Summon::Key)
        f.globalShortcut->press();
    else
        Q_EMIT ui<QSystemTrayIcon>(*f.window, "trayIcon")->activated(QSystemTrayIcon::Trigger);
    QCoreApplication::processEvents();
}

// Another window of the test's takes the focus from the program's.
[[nodiscard]] bool activateOther(QWidget &other)
{
    other.show();
    other.activateWindow();
    return QTest::qWaitForWindowActive(&other);
}

QString visiblePage(TF_CALENDARIO &w)
{
    return ui<PageControl>(w, "PC_GERAL")->activePage()->objectName();
}

QRect outer(const TF_CALENDARIO &w)
{
    return {w.windowLeft(), w.windowTop(), w.windowWidth(), w.windowHeight()};
}

// The menu's items, separators as empty texts.
QStringList trayItems(TF_CALENDARIO &w)
{
    QStringList texts;
    for (const QAction *item : ui<QMenu>(w, "trayMenu")->actions())
        texts << item->text();
    return texts;
}

// Sees the application asked to quit (what the last window's close posts).
struct QuitWatch : QObject
{
    bool quitAsked = false;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == qApp && event->type() == QEvent::Quit)
            quitAsked = true;
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Summon)

namespace {

// Each case for the key and for a click on the tray icon.
void summonRows()
{
    QTest::addColumn<Summon>("how");
    QTest::newRow("key") << Summon::Key;
    QTest::newRow("tray click") << Summon::TrayClick;
}

} // namespace

class TestSummon : public QObject
{
    Q_OBJECT

private slots:
    void theKeyIsAskedForAtTheStart()
    {
        WindowFixture f;
        f.start();
        QCOMPARE(f.globalShortcut->enabled, 1);
    }

    // Restored and active, on the page it was left on, at its size and place.
    void fromMinimizedOnItsPage_data() { summonRows(); }
    void fromMinimizedOnItsPage()
    {
        QFETCH(Summon, how);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        const QRect before = outer(w);
        w.showMinimized();
        QCoreApplication::processEvents();
        summon(f, how);
        QVERIFY(!w.isMinimized());
        QVERIFY(w.isVisible());
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(visiblePage(w), QStringLiteral("TS_NOTA"));
        QCOMPARE(outer(w), before);
    }

    void fromBehindAnotherWindow_data() { summonRows(); }
    void fromBehindAnotherWindow()
    {
        QFETCH(Summon, how);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        QWidget other;
        QVERIFY(activateOther(other));
        summon(f, how);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(!w.isMinimized());
    }

    // The compact strip comes back as the strip, where it was: not at a page's size step.
    void fromMinimizedKeepsTheCompactStrip_data() { summonRows(); }
    void fromMinimizedKeepsTheCompactStrip()
    {
        QFETCH(Summon, how);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_MENOS")->click();
        QCOMPARE(outer(w).size(), QSize(250, 93));
        const QRect strip = outer(w);
        w.showMinimized();
        QCoreApplication::processEvents();
        summon(f, how);
        QVERIFY(!w.isMinimized());
        QCOMPARE(outer(w), strip);
        QCOMPARE(w.sizeStep(), 0);
    }

    void inFrontGoesBack_data() { summonRows(); }
    void inFrontGoesBack()
    {
        QFETCH(Summon, how);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        summon(f, how);
        QVERIFY(w.isMinimized());
        // And forward again, as it was.
        summon(f, how);
        QVERIFY(!w.isMinimized());
        QCOMPARE(visiblePage(w), QStringLiteral("TS_NOTA"));
    }

    // On Windows a click on the tray icon first gives the taskbar the focus: the window
    // that had it until then still counts as in front. Another window taking the focus
    // first puts it behind, and the click brings it forward.
    void trayClickAfterTheTaskbarTookTheFocus_data()
    {
        QTest::addColumn<bool>("taskbar");
        QTest::newRow("taken by the taskbar") << true;
        QTest::newRow("taken by another window") << false;
    }
    void trayClickAfterTheTaskbarTookTheFocus()
    {
        QFETCH(bool, taskbar);
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        f.taskbarHasTheFocus = taskbar;
        QWidget other;
        QVERIFY(activateOther(other));
        summon(f, Summon::TrayClick);
        QCOMPARE(w.isMinimized(), taskbar);
        // Sent back, the next click brings it forward, though the taskbar has the focus.
        if (taskbar)
            summon(f, Summon::TrayClick);
        QVERIFY(!w.isMinimized());
        QVERIFY(QTest::qWaitForWindowActive(&w));
    }

    void trayMenuListsThePagesAndSair()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QCOMPARE(trayItems(w), (QStringList{QStringLiteral("Calendário"), QStringLiteral("Notas"),
                                            QStringLiteral("Abrir Site"), QStringLiteral("Executar"),
                                            QStringLiteral("Anotações"), QStringLiteral("Parâmetros"),
                                            QStringLiteral("Sistema"), QString(), QStringLiteral("Sair")}));
        QCOMPARE(ui<QSystemTrayIcon>(w, "trayIcon")->contextMenu(), ui<QMenu>(w, "trayMenu"));
    }

    // A page chosen from the tray's menu: the window comes forward on it, after the
    // question its toolbar button asks about the page left.
    void trayPageAsksAsItsButton_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Cancelar stays") << "Cancelar"
                                        << "TS_NOTA";
        QTest::newRow("Descartar goes") << "Descartar"
                                        << "TS_EXEC";
    }
    void trayPageAsksAsItsButton()
    {
        QFETCH(QString, answer);
        QFETCH(QString, shown);
        WindowFixture f;
        f.answers.insert(QuestionId::SaveChanges, answer);
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        w.showMinimized();
        QCoreApplication::processEvents();
        ui<QAction>(w, "trayPage4")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(visiblePage(w), shown);
        QVERIFY(!w.isMinimized());
    }

    // Chosen from the compact strip, a page brings the window to its size step, as its button does.
    void trayPageLeavesTheStripAsItsButton()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_MENOS")->click();
        ui<QAction>(w, "trayPage3")->trigger();
        QCOMPARE(outer(w).size(), QSize(650, 574));
        QCOMPARE(visiblePage(w), QStringLiteral("TS_SITE"));
    }

    // "Sair" from the tray, with the window minimized: asks and saves as a close does.
    void traySairSavesAsClose()
    {
        WindowFixture f;
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Salvar"));
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        QFile::remove(f.dataPath(QString::fromLatin1(kSettingsFileName)));
        w.showMinimized();
        QCoreApplication::processEvents();
        ui<QAction>(w, "traySair")->trigger();
        QCOMPARE(f.questions, QStringList{TF_CALENDARIO::kSaveChangesQuestion});
        QCOMPARE(f.readData(kNotes), QByteArray("typed"));
        QCOMPARE(fileCell(f.readData(QString::fromLatin1(kSettingsFileName)), 4, 0), QStringLiteral("NOTAS"));
        QVERIFY(!w.isVisible());
    }

    void traySairCancelledKeepsTheWindow()
    {
        WindowFixture f;
        f.answers.insert(QuestionId::SaveChanges, QStringLiteral("Cancelar"));
        TF_CALENDARIO &w = f.startActive();
        ui<QToolButton>(w, "BU_NOTAS")->click();
        ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
        ui<QAction>(w, "traySair")->trigger();
        QVERIFY(w.isVisible());
        QCOMPARE(ui<QPlainTextEdit>(w, "E_NOTAS")->toPlainText(), QStringLiteral("typed"));
    }

    // The tray icon is no window: closing the window still ends the program.
    void closingTheWindowEndsTheProgram()
    {
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QVERIFY(w.findChild<QSystemTrayIcon *>(QStringLiteral("trayIcon")));
        QuitWatch watch;
        qApp->installEventFilter(&watch);
        // Inside the event loop, as in the program: a quit posted by the close comes
        // first; otherwise the loop is ended after it, failing the test.
        QTimer::singleShot(0, &w, [&w, &watch] {
            w.close();
            QMetaObject::invokeMethod(
                qApp,
                [&watch] {
                    if (!watch.quitAsked)
                        QCoreApplication::exit(1);
                },
                Qt::QueuedConnection);
        });
        QCoreApplication::exec();
        qApp->removeEventFilter(&watch);
        QVERIFY(!w.isVisible());
        QVERIFY(watch.quitAsked);
    }

    // A key the desktop refuses (taken by another program, or no such thing there)
    // is said in the status line; the program runs as before.
    void aRefusedKeyIsSaidQuietly()
    {
        WindowFixture f;
        f.globalShortcut->refusal = QStringLiteral("outro programa já usa essa tecla");
        TF_CALENDARIO &w = f.start();
        QVERIFY(w.isVisible());
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(ui<QStatusBar>(w, "StatusBar1")->currentMessage(),
                 QStringLiteral("Atalho Ctrl+Alt+C indisponível: outro programa já usa essa tecla"));
    }
};

QTEST_MAIN(TestSummon)
#include "test_summon.moc"

// What the desktop shows of the program: Qt's own texts in Portuguese and the
// title bar and names the desktop knows it by.
#include "app/app_identity.h"
#include "app/translations.h"
#include "tests/support/platform.h"
#include "tests/support/window_fixture.h"

#include <memory>
#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace calend;

namespace {

// A menu item's text as read: without the "&" mnemonic marks and the shortcut
// after the tab.
QString readableText(const QString &text)
{
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    plain.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    plain.remove(QLatin1Char('&'));
    plain.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return plain;
}

QStringList plainTextMenuItems()
{
    QPlainTextEdit edit;
    edit.setPlainText(QStringLiteral("texto"));
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            items << readableText(action->text());
    }
    return items;
}

} // namespace

class TestDesktopIntegration : public QObject
{
    Q_OBJECT

private slots:
    // Runs first: nothing is installed yet.
    void missingTranslationsAreNoError()
    {
        QTemporaryDir empty;
        QVERIFY(!installQtTranslations(*QCoreApplication::instance(), empty.path()));
        QVERIFY(plainTextMenuItems().contains(QStringLiteral("Copy")));
    }

    void translationsInstalled()
    {
        QVERIFY2(installQtTranslations(*QCoreApplication::instance()),
                 "Qt's pt_BR translations not found (Debian package qt6-translations-l10n)");
    }

    void textMenuInPortuguese_data()
    {
        QTest::addColumn<QString>("item");
        QTest::newRow("copy") << QStringLiteral("Copiar");
        QTest::newRow("paste") << QStringLiteral("Colar");
        QTest::newRow("cut") << QStringLiteral("Recortar");
        QTest::newRow("undo") << QStringLiteral("Desfazer");
        QTest::newRow("select all") << QStringLiteral("Selecionar tudo");
    }
    void textMenuInPortuguese()
    {
        QFETCH(QString, item);
        const QStringList items = plainTextMenuItems();
        QVERIFY2(items.contains(item), qPrintable(items.join(QStringLiteral(", "))));
    }

    void messageBoxButtonsInPortuguese_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("cancel") << QMessageBox::Cancel << QStringLiteral("Cancelar");
        QTest::newRow("yes") << QMessageBox::Yes << QStringLiteral("Sim");
        QTest::newRow("no") << QMessageBox::No << QString::fromUtf8("Não");
        QTest::newRow("close") << QMessageBox::Close << QStringLiteral("Fechar");
    }
    void messageBoxButtonsInPortuguese()
    {
        QFETCH(QMessageBox::StandardButton, button);
        QFETCH(QString, text);
        QMessageBox box;
        box.setStandardButtons(button);
        QCOMPARE(readableText(box.button(button)->text()), text);
    }

    void desktopNames_data()
    {
        QTest::addColumn<bool>("iconSet");
        if (onWindows()) // the window shows the executable's own icon resource
            QTest::newRow("Windows") << false;
        else
            QTest::newRow("X11, Wayland") << true;
    }
    void desktopNames()
    {
        QFETCH(bool, iconSet);
        setApplicationIdentity();
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("P_CALENDARIO"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("br.com.quorvan.calendario"));
        QCOMPARE(!QGuiApplication::windowIcon().isNull(), iconSet);
    }

    void titleBarShowsTheCaptionAlone()
    {
        setApplicationIdentity();
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        QVERIFY(w.windowHandle());
        QCOMPARE(w.windowHandle()->title(), QStringLiteral("F_CALENDARIO - V: 18/10/2021"));
        // The X11 and Wayland platforms append a display name that was set
        // ("caption — name"); unset, it reads as the application name and
        // nothing is appended.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    }
};

QTEST_MAIN(TestDesktopIntegration)
#include "test_desktop_integration.moc"

// What the window tells of its pages' state: a status message belongs to what caused
// it and is cut to the bar with the whole text in its tooltip, a save is told with
// its time, and a page holding unsaved edits shows a mark on its toolbar button.
#include "pages/page_widget.h"
#include "tests/support/user_input.h"
#include "tests/support/window_fixture.h"
#include "widgets/grid_model.h"

#include <QAction>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStatusBar>

using namespace calend;

namespace {

const QString kNotes = QStringLiteral("CALENDARIO_NOTAS.TXT");
const QString kChangedElsewhere =
    QStringLiteral("O arquivo CALENDARIO_NOTAS.TXT foi alterado por outro programa");
// Generous: the change is told after a quarter of a second of quiet.
constexpr int kFollowWithinMs = 3000;

QStatusBar *statusBar(TF_CALENDARIO &w)
{
    return ui<QStatusBar>(w, "StatusBar1");
}

bool toldSaved(const QString &message)
{
    static const QRegularExpression saved(QStringLiteral("^Gravado às \\d\\d:\\d\\d$"));
    return saved.match(message).hasMatch();
}

// Notes typed over, then changed by another program: the status bar says so.
TF_CALENDARIO &editedAndChangedElsewhere(WindowFixture &f)
{
    f.writeData(kNotes, "stored");
    TF_CALENDARIO &w = f.start();
    press(ui<QToolButton>(w, "BU_NOTAS"));
    ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(QStringLiteral("typed"));
    QSaveFile file(f.dataPath(kNotes));
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the notes");
    file.write("written elsewhere");
    file.commit();
    if (!QTest::qWaitFor([&w] { return statusBar(w)->currentMessage().startsWith(kChangedElsewhere); },
                         kFollowWithinMs))
        qFatal("the outside change was not told");
    return w;
}

bool marked(TF_CALENDARIO &w, const char *button)
{
    return ui<QToolButton>(w, button)->property(kUnsavedEditsProperty).toBool();
}

} // namespace

class TestStatusBar : public QObject
{
    Q_OBJECT

private slots:
    // The outside change is told while the page holds edits over it; once they are
    // settled (saved over it, the file reloaded, dropped on leaving) it is gone.
    void anOutsideChangeIsToldUntilItIsSettled_data()
    {
        QTest::addColumn<QString>("settledBy");
        QTest::addColumn<bool>("saved");
        QTest::newRow("overwritten") << "Sobrescrever" << true;
        QTest::newRow("reloaded") << "Recarregar do disco" << false;
        QTest::newRow("left for another page") << "" << false;
    }
    void anOutsideChangeIsToldUntilItIsSettled()
    {
        QFETCH(QString, settledBy);
        QFETCH(bool, saved);
        WindowFixture f;
        TF_CALENDARIO &w = editedAndChangedElsewhere(f);
        if (settledBy.isEmpty()) {
            press(ui<QToolButton>(w, "BU_CALEND")); // Descartar
        } else {
            f.answers.insert(QuestionId::OverwriteOutsideChange, settledBy);
            press(ui<QToolButton>(w, "BU_NOTAS_SALVA"));
        }
        const QString message = statusBar(w)->currentMessage();
        if (saved)
            QVERIFY2(toldSaved(message), qPrintable(message));
        else
            QCOMPARE(message, QString());
        QCOMPARE(statusBar(w)->toolTip(), message);
    }

    // At the width "Aumentar" gives, the message is longer than the bar: the bar
    // draws it cut, and its tooltip holds it whole.
    void aLongMessageIsWholeInTheTooltip()
    {
        WindowFixture f;
        TF_CALENDARIO &w = editedAndChangedElsewhere(f);
        w.resize(650, 574);
        QCoreApplication::processEvents();
        const QString message = statusBar(w)->currentMessage();
        QVERIFY(statusBar(w)->fontMetrics().horizontalAdvance(message) > statusBar(w)->width());
        QCOMPARE(statusBar(w)->toolTip(), message);
    }

    // The message is drawn on the bar, cut before the bar's right edge.
    void aLongMessageIsDrawnWithinTheBar()
    {
        WindowFixture f;
        TF_CALENDARIO &w = editedAndChangedElsewhere(f);
        w.resize(650, 574);
        QCoreApplication::processEvents();
        const QImage bar = statusBar(w)->grab().toImage();
        const int background = qGray(bar.pixel(bar.width() - 1, bar.height() / 2));
        int lastInk = -1;
        for (int x = 0; x < bar.width(); ++x) {
            for (int y = 0; y < bar.height(); ++y) {
                if (std::abs(qGray(bar.pixel(x, y)) - background) > 80)
                    lastInk = x;
            }
        }
        QVERIFY(lastInk > bar.width() / 2);
        QVERIFY2(lastInk < bar.width() - 4, qPrintable(QString::number(lastInk)));
    }

    // Every save the user asks for is told with its time.
    void aSaveIsToldWithItsTime_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("save");
        QTest::newRow("notes") << "BU_NOTAS"
                               << "BU_NOTAS_SALVA";
        QTest::newRow("sites") << "BU_SITE"
                               << "BU_SITE_SALVA";
        QTest::newRow("annotations") << "BU_ANOTA"
                                     << "BU_ANOTA_SALVA";
        QTest::newRow("all, from the calendar") << "BU_CALEND"
                                                << "BU_SALVA_B";
        QTest::newRow("save keys on the calendar") << "BU_CALEND"
                                                   << "saveVisiblePage";
        QTest::newRow("parameters menu") << "BU_CALEND"
                                         << "M_PARAM";
    }
    void aSaveIsToldWithItsTime()
    {
        QFETCH(QString, page);
        QFETCH(QString, save);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        press(ui<QToolButton>(w, page.toLatin1().constData()));
        QCOMPARE(statusBar(w)->currentMessage(), QString());
        if (auto *button = w.findChild<QToolButton *>(save))
            press(button);
        else
            ui<QAction>(w, save.toLatin1().constData())->trigger();
        QCOMPARE(f.errors, QStringList());
        QVERIFY2(toldSaved(statusBar(w)->currentMessage()), qPrintable(statusBar(w)->currentMessage()));
    }

    // Typing marks the page's toolbar button (its hint as designed); the save, or
    // the text typed back as it was, takes the mark off.
    void aPageWithUnsavedEditsIsMarked_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("save");
        QTest::newRow("notes") << "TS_NOTA"
                               << "BU_NOTAS"
                               << "BU_NOTAS_SALVA";
        QTest::newRow("sites") << "TS_SITE"
                               << "BU_SITE"
                               << "BU_SITE_SALVA";
        QTest::newRow("annotations") << "TS_ANOTA"
                                     << "BU_ANOTA"
                                     << "BU_ANOTA_SALVA";
    }
    void aPageWithUnsavedEditsIsMarked()
    {
        QFETCH(QString, page);
        QFETCH(QString, button);
        QFETCH(QString, save);
        WindowFixture f;
        TF_CALENDARIO &w = f.start();
        auto *shown = ui<QToolButton>(w, button.toLatin1().constData());
        const QString hint = shown->toolTip();
        const qint64 picture = shown->icon().cacheKey();
        press(shown);
        QVERIFY(!marked(w, button.toLatin1().constData()));

        const auto type = [&w, &page](const QString &text) {
            if (page == QLatin1String("TS_NOTA")) {
                ui<QPlainTextEdit>(w, "E_NOTAS")->setPlainText(text);
            } else if (page == QLatin1String("TS_ANOTA")) {
                ui<QPlainTextEdit>(w, "M_ANOTA")->setPlainText(text);
            } else {
                CellTableModel *model = ui<StringGrid>(w, "GRID_SITES")->cellModel();
                model->setData(model->index(1, 1), text, Qt::EditRole);
            }
        };
        type(QStringLiteral("typed"));
        QTRY_VERIFY(marked(w, button.toLatin1().constData()));
        QCOMPARE(shown->toolTip(), hint);
        QVERIFY(shown->icon().cacheKey() != picture);
        for (const char *other : {"BU_CALEND", "BU_NOTAS", "BU_SITE", "BU_EXEC", "BU_ANOTA"}) {
            if (QLatin1String(other) != button)
                QVERIFY2(!marked(w, other), other);
        }

        type(QString());
        QTRY_VERIFY(!marked(w, button.toLatin1().constData()));
        type(QStringLiteral("typed again"));
        QTRY_VERIFY(marked(w, button.toLatin1().constData()));
        press(ui<QToolButton>(w, save.toLatin1().constData()));
        QVERIFY(!ui<PageWidget>(w, page.toLatin1().constData())->isEdited());
        QVERIFY(!marked(w, button.toLatin1().constData()));
        QCOMPARE(shown->icon().cacheKey(), picture);
    }
};

QTEST_MAIN(TestStatusBar)
#include "test_status_bar.moc"

/*
 * Types keys into an editable combo box and checks the text, the selection, the current item and
 * how often clickAction is emitted. Each test builds a fresh box with shownBox(), brings it to a
 * starting state and only then attaches the signal spy, so setup is not counted. The typing table
 * states the main rule: a key that continues the text to the start of an item fills in the rest
 * and selects it, and the signal comes only when the current item changes. The other tests cover
 * setText(), the open list, Enter, focus loss and the wheel.
 */
#include "widgets/completing_combo.h"

#include <memory>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

using calend::CompletingComboBox;

namespace {

// The tables refer to items by position: "8" is 4, "10" is 6, "12" is 7 and "14" is 8. Reordering
// or inserting items breaks them.
const QStringList sizes{"4", "5", "6", "7", "8", "9", "10", "12", "14"};
// Not sorted on purpose of the rows below: "System" (6) stands before "Small Fonts" (7), so list
// order and alphabetical order give different matches for "s".
const QStringList fonts{"Arial",
                        "Arial Black",
                        "Arial Narrow",
                        "Arial Rounded MT Bold",
                        "Bahnschrift Light SemiCondensed",
                        "MS Sans Serif",
                        "System",
                        "Small Fonts",
                        "Tahoma",
                        "Verdana"};

// In the key strings of the tables, these stand for keys without text.
const QChar backspace = u'\b';
const QChar down = u'↓';
const QChar up = u'↑';

// The caller owns the box, which closes when the test ends. Item and text are left for the caller
// to set.
std::unique_ptr<CompletingComboBox> shownBox(const QStringList &items)
{
    auto box = std::make_unique<CompletingComboBox>();
    box->addItems(items);
    box->show();
    box->activateWindow();
    box->setFocus();
    return box;
}

// Sends one key at a time, so completion runs after each and the next key meets its result. The
// arrows must be caught before toLatin1(), which has no value for them.
void type(QWidget *widget, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == backspace)
            QTest::keyClick(widget, Qt::Key_Backspace);
        else if (c == down)
            QTest::keyClick(widget, Qt::Key_Down);
        else if (c == up)
            QTest::keyClick(widget, Qt::Key_Up);
        else
            QTest::keyClick(widget, c.toLatin1());
    }
}

} // namespace

class TestCompletingCombo : public QObject
{
    Q_OBJECT

private slots:
    void typing_data();
    void typing();
    void setText_data();
    void setText();
    void clickInOpenList();
    void enterAndFocusLossSelectNothing();
    void wheelIsIgnored();
};

void TestCompletingCombo::typing_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart"); // the caret when selLength is 0
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("clicks");

    // clang-format off
    QTest::newRow("1 over selected 8 completes to 10")
        << sizes << "8" << 0 << 1 << 4 << "1" << "10" << "0" << 6 << 1;
    // "1" gives "10" with "0" selected; "2" replaces that "0", and "12" is the second item change.
    QTest::newRow("then 2 completes to 12, nothing left to select")
        << sizes << "8" << 0 << 1 << 4 << "12" << "12" << "" << 7 << 2;
    QTest::newRow("3 begins no item: typed, item kept")
        << sizes << "8" << 0 << 1 << 4 << "3" << "3" << "" << 4 << 0;
    // Nothing is selected, so the key is added to "8". No item begins with "81", and item 4 stays
    // current.
    QTest::newRow("1 after unselected 8 looks up 81")
        << sizes << "8" << 1 << 0 << 4 << "1" << "81" << "" << 4 << 0;
    QTest::newRow("completion onto the selected item: no click")
        << sizes << "8" << 0 << 1 << 4 << "8" << "8" << "" << 4 << 0;
    QTest::newRow("a keeps the typed case")
        << fonts << "" << 0 << 0 << -1 << "a" << "arial" << "rial" << 0 << 1;
    QTest::newRow("A")
        << fonts << "" << 0 << 0 << -1 << "A" << "Arial" << "rial" << 0 << 1;
    // "a" selects Arial, the space moves on to Arial Black, and "b" stays there: seven keys, two
    // signals.
    QTest::newRow("arial b: clicks only when the item changes")
        << fonts << "" << 0 << 0 << -1 << "arial b" << "arial black" << "lack" << 1 << 2;
    QTest::newRow("first item in list order wins")
        << fonts << "" << 0 << 0 << -1 << "s" << "system" << "ystem" << 6 << 1;
    QTest::newRow("sm passes System for Small Fonts")
        << fonts << "" << 0 << 0 << -1 << "sm" << "small Fonts" << "all Fonts" << 7 << 2;
    QTest::newRow("x over selected text: typed, item kept")
        << fonts << "Tahoma" << 0 << 6 << 8 << "x" << "x" << "" << 8 << 0;
    // "Tahomax" begins no item, so the key goes in at the caret like ordinary typing.
    QTest::newRow("x at the caret inside the text")
        << fonts << "Tahoma" << 0 << 0 << 8 << "x" << "xTahoma" << "" << 8 << 0;
    // The key is looked up as if typed at the end: "Ar" and "i" give "Ari", although the caret is
    // at 0.
    QTest::newRow("whole text looked up wherever the caret is")
        << fonts << "Ar" << 0 << 0 << -1 << "i" << "Arial" << "al" << 0 << 1;
    // The lookup uses what stands before the selection plus the key, "S" and "m"; "allest" is lost
    // when the item fills in.
    QTest::newRow("text after the selection is dropped")
        << fonts << "Smallest" << 1 << 1 << -1 << "m" << "Small Fonts" << "all Fonts" << 7 << 1;
    // Deleting never completes, or the "0" would come straight back. The item is deselected
    // without a signal.
    QTest::newRow("backspace deletes the selection, keeps the text")
        << sizes << "10" << 1 << 1 << 6 << "\b" << "1" << "" << -1 << 0;
    QTest::newRow("backspace deletes before the caret")
        << fonts << "Tahoma" << 3 << 0 << 8 << "\b" << "Taoma" << "" << -1 << 0;
    // The text stays "8", yet the item is deselected.
    QTest::newRow("backspace with nothing before the caret")
        << sizes << "8" << 0 << 0 << 4 << "\b" << "8" << "" << -1 << 0;
    // Item 6 was current at the start, but Backspace cleared it, so reaching it again counts as a
    // change.
    QTest::newRow("completing after backspace is a change")
        << sizes << "10" << 1 << 1 << 6 << "\b0" << "10" << "" << 6 << 1;
    QTest::newRow("down selects the next item")
        << sizes << "8" << 0 << 1 << 4 << "↓" << "9" << "" << 5 << 1;
    QTest::newRow("up selects the previous item")
        << sizes << "8" << 0 << 1 << 4 << "↑" << "7" << "" << 3 << 1;
    QTest::newRow("down on the last item")
        << sizes << "14" << 2 << 0 << 8 << "↓" << "14" << "" << 8 << 0;
    QTest::newRow("down with no item selected")
        << fonts << "xyz" << 3 << 0 << -1 << "↓" << "Arial" << "" << 0 << 1;
    // clang-format on
}

void TestCompletingCombo::typing()
{
    QFETCH(QStringList, items);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, current);
    QFETCH(QString, keys);

    const auto box = shownBox(items);
    // The item comes first, because selecting one replaces the text that the next line sets.
    box->setCurrentIndex(current);
    box->lineEdit()->setText(text);
    if (selLength > 0)
        box->lineEdit()->setSelection(selStart, selLength);
    else
        box->lineEdit()->setCursorPosition(selStart);
    QSignalSpy clicks(box.get(), &CompletingComboBox::clickAction);

    type(box.get(), keys);

    QTEST(box->text(), "shown");
    QTEST(box->lineEdit()->selectedText(), "selected");
    QTEST(box->currentIndex(), "index");
    // QTEST needs the same type as the column, and count() is not an int in every Qt version.
    QTEST(int(clicks.count()), "clicks");
    // Typed text must never be added to the list.
    QCOMPARE(box->count(), items.size());
}

void TestCompletingCombo::setText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");

    QTest::newRow("an item") << "12" << 7;
    QTest::newRow("no item") << "30" << -1;
    // setText() wants a whole item: "1" is neither completed to "10" nor matched with it.
    QTest::newRow("only the start of an item") << "1" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestCompletingCombo::setText()
{
    QFETCH(QString, text);
    QFETCH(int, index);

    const auto box = shownBox(sizes);
    // Starts on an item, so that -1 shows the old one was dropped.
    box->setCurrentIndex(4);
    QSignalSpy clicks(box.get(), &CompletingComboBox::clickAction);

    box->setText(text);

    QCOMPARE(box->text(), text);
    QCOMPARE(box->currentIndex(), index);
    QCOMPARE(clicks.count(), 0);
}

void TestCompletingCombo::clickInOpenList()
{
    const auto box = shownBox(sizes);
    box->setText("8");
    QSignalSpy clicks(box.get(), &CompletingComboBox::clickAction);

    box->showPopup();
    QAbstractItemView *list = box->view();
    // The list opens in a window of its own; the item's place is reliable only once that is on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // visualRect() counts from the viewport, so the click goes there and not to the list.
    const QRect item = list->visualRect(box->model()->index(8, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());

    QCOMPARE(box->text(), QString("14"));
    QCOMPARE(box->currentIndex(), 8);
    QCOMPARE(clicks.count(), 1);
}

// Qt would pick the item equal to the text here and report it as activated.
void TestCompletingCombo::enterAndFocusLossSelectNothing()
{
    const auto box = shownBox(sizes);
    box->setText("8");
    // Backspace at the start leaves "8" in the box with no current item, the one state where Enter
    // could pick the equal item.
    box->lineEdit()->setCursorPosition(0);
    QTest::keyClick(box.get(), Qt::Key_Backspace);
    QCOMPARE(box->currentIndex(), -1);
    QSignalSpy clicks(box.get(), &CompletingComboBox::clickAction);

    QTest::keyClick(box.get(), Qt::Key_Return);
    // Sent by hand, so the test does not depend on the window system moving the focus.
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box.get(), &focusOut);

    QCOMPARE(box->text(), QString("8"));
    QCOMPARE(box->currentIndex(), -1);
    QCOMPARE(box->count(), sizes.size());
    QCOMPARE(clicks.count(), 0);
}

void TestCompletingCombo::wheelIsIgnored()
{
    const auto box = shownBox(sizes);
    box->setText("8");
    QSignalSpy clicks(box.get(), &CompletingComboBox::clickAction);

    const QPointF centre = QRectF(box->rect()).center();
    // -120 is one notch down, which would move a plain combo box on to "9".
    QWheelEvent wheel(centre, box->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(box.get(), &wheel);

    // An event left unaccepted passes on to the parent, so a page around the box can still scroll.
    QVERIFY(!wheel.isAccepted());
    QCOMPARE(box->text(), QString("8"));
    QCOMPARE(box->currentIndex(), 4);
    QCOMPARE(clicks.count(), 0);
}

QTEST_MAIN(TestCompletingCombo)
#include "test_completing_combo.moc"

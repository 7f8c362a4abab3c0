#include "widgets/completing_combo.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWheelEvent>

namespace calend {

namespace {

// A key that types text, as opposed to a shortcut. Ctrl+Alt is AltGr on many
// keyboards, so only Ctrl, Alt or Meta on their own make a shortcut.
bool typesCharacter(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers shortcut =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (shortcut != Qt::NoModifier && shortcut != (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    for (const char32_t c : text.toUcs4()) {
        if (!QChar::isPrint(c))
            return false;
    }
    return true;
}

} // namespace

CompletingComboBox::CompletingComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(true);
    setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    // On Enter or focus loss QComboBox would select the item equal to the
    // text and report it as activated; here only the user's own choices do.
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    // Left to QComboBox: clicks in the open list and the arrow keys.
    connect(this, &QComboBox::activated, this, &CompletingComboBox::clickAction);
}

QString CompletingComboBox::text() const
{
    return lineEdit()->text();
}

void CompletingComboBox::setText(const QString &text)
{
    selectItemKeepingField(itemEqualTo(text));
    lineEdit()->setText(text);
}

void CompletingComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Backspace) {
        selectItemKeepingField(-1);
        QComboBox::keyPressEvent(event);
        return;
    }
    if (typesCharacter(event) && complete(event->text())) {
        event->accept();
        return;
    }
    QComboBox::keyPressEvent(event);
}

// The wheel over a closed box would step through the items: a font size
// must not change because the page was scrolled.
void CompletingComboBox::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}

bool CompletingComboBox::complete(const QString &typed)
{
    QLineEdit *edit = lineEdit();
    const QString field = edit->text();
    const int kept = edit->hasSelectedText() ? edit->selectionStart() : int(field.size());
    const QString lookedUp = field.left(kept) + typed;
    const int found = firstItemStartingWith(lookedUp);
    if (found < 0)
        return false;

    const int before = currentIndex();
    selectItemKeepingField(found);
    const QString rest = itemText(found).mid(lookedUp.size());
    edit->setText(lookedUp + rest);
    if (!rest.isEmpty())
        edit->setSelection(int(lookedUp.size()), int(rest.size()));
    if (found != before)
        emit clickAction();
    return true;
}

int CompletingComboBox::firstItemStartingWith(const QString &prefix) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(prefix, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

int CompletingComboBox::itemEqualTo(const QString &text) const
{
    for (int i = 0; i < count(); ++i) {
        if (itemText(i) == text)
            return i;
    }
    return -1;
}

// QComboBox puts the item's text in the field (or clears it for -1); the
// field, its selection and its caret are put back without signals, so that
// listeners see only real edits.
void CompletingComboBox::selectItemKeepingField(int index)
{
    if (index == currentIndex())
        return;
    QLineEdit *edit = lineEdit();
    const QString field = edit->text();
    const int caret = edit->cursorPosition();
    const int start = edit->selectionStart();
    const int length = edit->selectionLength();

    const QSignalBlocker quiet(edit);
    setCurrentIndex(index);
    edit->setText(field);
    if (length == 0)
        edit->setCursorPosition(caret);
    else if (caret == start)
        edit->setSelection(start + length, -length);
    else
        edit->setSelection(start, length);
}

} // namespace calend

// A multi-line memo whose very long lines stay quick to show and to edit (see
// memo_text.h): the soft breaks between the pieces of a line are never text. Return
// there starts a new line, Backspace and Delete take the character beyond them, a
// paste brings its lines in as lines and a copy takes the line whole.
#pragma once

#include <QPlainTextEdit>

namespace calend {

class MemoEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit MemoEdit(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    bool editAtSoftBreak(QKeyEvent *event);
};

} // namespace calend

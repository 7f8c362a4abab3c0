// The find field of a page: hidden until Ctrl+F, above what it searches, with keys
// of its own (Escape closes it; the page adds what Return, Down, F3 do).
#pragma once

#include <functional>
#include <QLineEdit>
#include <string>
#include <vector>

namespace calend {

class FindField : public QLineEdit
{
    Q_OBJECT

public:
    // Named `name`; Ctrl+F anywhere in `page` opens it.
    FindField(QWidget *page, const char *name);

    // Shows the field with its text selected, the keyboard in it.
    void openField();
    // Empties and hides it (Escape).
    void closeField();

    // The words typed, in the Windows-1252 form the tables hold, folded; accents the
    // code page lacks are dropped first ("ő" finds "o").
    std::vector<std::string> words() const;

signals:
    void opened();
    void closed();
    void downPressed();
    // F3 or Shift+Return: the next one; Shift+F3: the one before.
    void nextWanted();
    void previousWanted();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The keys of the find field for the keyboard table and the screen reader.
QKeySequence findKeys();

} // namespace calend

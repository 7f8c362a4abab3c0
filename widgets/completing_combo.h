// An editable drop-down list that completes what is typed to the first item
// that begins with it, and tells when the user changes its selected item.
#pragma once

#include <QComboBox>
#include <QString>

class QKeyEvent;
class QWheelEvent;

namespace calend {

class CompletingComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CompletingComboBox(QWidget *parent = nullptr);

    QString text() const;
    // Puts text in the field; the item equal to it becomes the selected one
    // (none if no item is), without clickAction.
    void setText(const QString &text);

signals:
    // The selected item changed by the user's hand: a click in the open list,
    // an arrow key, or a completion onto another item.
    void clickAction();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    bool complete(const QString &typed);
    int firstItemStartingWith(const QString &prefix) const;
    int itemEqualTo(const QString &text) const;
    void selectItemKeepingField(int index);
};

} // namespace calend

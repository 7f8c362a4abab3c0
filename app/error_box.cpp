#include "error_box.h"

#include <QMessageBox>
#include <QPushButton>

namespace calend {

QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(QWidget *parent, const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QString::fromUtf16(kApplicationTitle), errorBoxText(message),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("ErrorBox"));
    box.exec();
}

int askQuestion(QWidget *parent, const QString &text, const QStringList &buttons, int defaultButton)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf16(kApplicationTitle), text, QMessageBox::NoButton,
                    parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    QList<QPushButton *> added;
    for (const QString &caption : buttons)
        added << box.addButton(caption, QMessageBox::ActionRole);
    if (defaultButton >= 0 && defaultButton < added.size())
        box.setDefaultButton(added.at(defaultButton));
    if (!added.isEmpty())
        box.setEscapeButton(added.constLast());
    box.exec();
    const auto chosen = added.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
    return chosen >= 0 ? static_cast<int>(chosen) : static_cast<int>(added.size()) - 1;
}

} // namespace calend

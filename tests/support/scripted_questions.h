// The answers a test gives to the program's questions, by question. A question the
// test did not expect fails it: the program asked something nobody looked at.
#pragma once

#include "documents/question.h"

#include <QMap>
#include <QStringList>
#include <QTest>

class ScriptedQuestions
{
public:
    // An answer that presses Escape (or the close box) instead of a button.
    static inline const QString kEscape = QStringLiteral("<Escape>");

    // What to answer each question: a button's caption, or kEscape.
    QMap<calend::QuestionId, QString> answers;
    // The texts of the questions asked, in order, and which questions they were.
    QStringList questions;
    QList<calend::QuestionId> asked;

    calend::Ask asker()
    {
        return [this](QWidget *, const calend::Question &question) { return answer(question); };
    }

private:
    int answer(const calend::Question &question)
    {
        questions << question.text;
        asked << question.id;
        const int escape = static_cast<int>(question.buttons.size()) - 1;
        const auto found = answers.constFind(question.id);
        if (found == answers.cend()) {
            QTest::qFail(qPrintable(QStringLiteral("a question the test did not expect: ") + question.text),
                         __FILE__, __LINE__);
            return escape;
        }
        if (*found == kEscape)
            return escape;
        const auto index = question.buttons.indexOf(*found);
        if (index < 0)
            QTest::qFail(qPrintable(QStringLiteral("no button \"%1\" in: %2").arg(*found, question.text)), __FILE__,
                         __LINE__);
        return index < 0 ? escape : static_cast<int>(index);
    }
};

// The questions the program asks, as values: which question it is, its text and
// its buttons. The question box shows the text; tests answer by the id.
#pragma once

#include <functional>
#include <QString>
#include <QStringList>

class QWidget;

namespace calend {

enum class QuestionId
{
    // Leaving or closing an edited page: Salvar, Descartar, Cancelar.
    SaveChanges,
    // The settings cannot be written, once more: Sim, Não.
    CloseWithoutSettings,
    // A copy of unsaved text from an earlier run: Recuperar, Descartar, Manter para depois.
    RecoverCopy,
    // "Descartar" of that copy, confirmed: Apagar, Manter para depois.
    DeleteCopy,
    // Another program changed the file: Sobrescrever, Recarregar do disco, Cancelar.
    OverwriteOutsideChange,
    // Characters the file cannot hold would become "?": Gravar, Cancelar.
    SaveUnstorable,
    // The file would give the text back otherwise than it is shown: Gravar, Cancelar.
    SaveReadBackChange,
    // Where the backup of a file that did not load went: OK.
    BackupKept
};

struct Question
{
    QuestionId id;
    QString text;
    // Left to right; Escape and the close box choose the last.
    QStringList buttons;
    int defaultButton = 0;
};

// Asks a question; returns the index of the button chosen.
using Ask = std::function<int(QWidget *parent, const Question &question)>;
// The same where no window is known (a document asks through its page).
using AskWithoutParent = std::function<int(const Question &question)>;

} // namespace calend

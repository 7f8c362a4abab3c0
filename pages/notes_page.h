// The notes page: one free-text pad showing the notes (a TextDocument kept in
// "CALENDARIO_NOTAS.TXT").
#pragma once

#include "documents/text_document.h"
#include "page_widget.h"

#include <memory>

class QFrame;
class QPlainTextEdit;
class QToolButton;

namespace calend {

class DataFolder;
class FindField;

class NotesPage : public PageWidget
{
    Q_OBJECT

public:
    NotesPage(const DataFolder &folder, QWidget *parent = nullptr);
    ~NotesPage() override;

    // Reloads the file when there is one, then asks for the settings save.
    // Throws "Cannot open file ..."; the memo keeps its text.
    void showAction() override;
    bool hasOwnSave() const override { return true; }
    TextDocument *document() const override { return &document_; }
    QString title() const override;

    void setTextFont(int points, const QString &family) override;

private:
    class Editor;

    QFrame *Panel1;
    QToolButton *BU_NOTAS_SALVA;
    QPlainTextEdit *E_NOTAS;
    // Above the pad, hidden until Ctrl+F.
    FindField *E_PROCURA_NOTAS;
    mutable TextDocument document_;
    std::unique_ptr<Editor> editor_;
};

} // namespace calend

// The notes page: one free-text pad kept in "CALENDARIO_NOTAS.TXT".
#pragma once

#include "page_widget.h"
#include "storage/stored_file.h"

class QFrame;
class QPlainTextEdit;
class QToolButton;

namespace calend {

class DataFolder;

class NotesPage : public PageWidget
{
    Q_OBJECT

public:
    NotesPage(const DataFolder &folder, QWidget *parent = nullptr);

    // Reloads the file when there is one, then asks for the settings save.
    // Throws "Cannot open file ..."; the memo keeps its text.
    void showAction() override;
    // Writes the memo's text exactly. Throws "Cannot create file ...", "Disk full" or "Stream write error".
    bool save() override;
    bool hasOwnSave() const override { return true; }
    void discardEdits() override;
    void followFileOnDisk() override;
    QString title() const override;
    void restoreUnsavedText(const QString &text) override;

    void setTextFont(int points, const QString &family) override;

protected:
    std::string contentsToStore() const override;
    std::function<Unsaved()> takeUnsaved() const override;
    std::uint64_t contentsRevision() const override;

private:
    void reload();

    QFrame *Panel1;
    QToolButton *BU_NOTAS_SALVA;
    QPlainTextEdit *E_NOTAS;
    StoredFile file_;
    std::uint64_t textRevision_ = 0;
};

} // namespace calend

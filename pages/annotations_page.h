// The annotations page: titled multi-line notes, one per grid row, the current
// one's text in a memo beside the grid (a view of an AnnotationsDocument).
#pragma once

#include "documents/annotations_document.h"
#include "grid_page.h"

class QPlainTextEdit;
class QToolButton;

namespace calend {

class DataFolder;

class AnnotationsPage : public GridPage
{
    Q_OBJECT

public:
    AnnotationsPage(const DataFolder &folder, QWidget *parent = nullptr);
    ~AnnotationsPage() override;

    // Cut to two rows, reload the file, widen the columns, show the current text.
    // Unlike the lists, it does not save the settings.
    void showAction() override;
    QString title() const override;
    void setTextFont(int points, const QString &family) override;

protected:
    void rowsChanged() override { showCurrentText(); }

private:
    AnnotationsDocument &annotations() const;
    void M_ANOTAChange();
    // Puts the current row's text into the memo; the text it already holds runs no
    // change action.
    void showCurrentText();

    QToolButton *BU_SALVA;
    QPlainTextEdit *M_ANOTA;
};

} // namespace calend

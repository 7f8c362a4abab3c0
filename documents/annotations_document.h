// The annotations: titled multi-line texts, one per row. The table file holds one
// line per row, so each text lives in its cell in a one-line form ("||" for a line
// break); the text of the current row is also held as typed, for what the cell
// cannot hold.
#pragma once

#include "table_document.h"

#include <set>

namespace calend {

class AnnotationsDocument : public TableDocument
{
    Q_OBJECT

public:
    explicit AnnotationsDocument(std::function<std::filesystem::path()> path, QObject *parent = nullptr);

    // The current row's text as shown (what was typed, or what its cell holds).
    const QString &currentText() const { return currentText_; }
    // The current row's text becomes what its cell holds.
    void followCurrentRow();
    // Text typed for the current row: returns what its cell is to hold then.
    std::string textTyped(const QString &text);

    // "<row>\n<length of the table text>\n<table text><current text>"
    void restoreUnsaved(const QString &text) override;

protected:
    std::function<Unsaved()> takeUnsaved() const override;
    void beforeLoad() override;
    void shapeTable(CellTable &table) const override;
    void afterLoad() override;
    void resetToFresh() override;
    void afterSave() override;
    QString readBackChange() const override;

private:
    QString currentText_;
    // Texts typed with "||" in them since the last load or save (as stored): the
    // file reads every "||" back as a line break.
    std::set<std::string> typedBars_;
};

} // namespace calend

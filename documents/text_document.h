// The notes: one free text kept in its file as Windows-1252. While a view edits
// the text, the view holds it and the document reads it from there (a megabyte is
// not copied at each keystroke); without a view the document holds it itself.
#pragma once

#include "stored_document.h"

namespace calend {

class TextDocument : public StoredDocument
{
    Q_OBJECT

public:
    // What shows the text and takes typing.
    class Editor
    {
    public:
        virtual ~Editor() = default;
        // The text as stored (CR LF line breaks), every character as typed.
        virtual QString text() const = 0;
        // The same in two steps: what must be read on this thread, then a call that
        // finishes the text on any thread.
        virtual std::function<QString()> takeText() const = 0;
        virtual void show(const QString &text) = 0;
    };

    explicit TextDocument(std::function<std::filesystem::path()> path, QObject *parent = nullptr);

    // The editor the text is read from from now on (it shows the text held now).
    void setEditor(Editor *editor);
    QString text() const;
    // The program replaces the text (it counts as an edit).
    void setText(const QString &text);
    // The editor's text changed.
    void edited();

    // The text as is (unstorable characters and all).
    void restoreUnsaved(const QString &text) override;

protected:
    std::string contentsToStore() const override;
    std::uint64_t contentsRevision() const override { return revision_; }
    std::string freshContents() const override { return {}; }
    std::function<Unsaved()> takeUnsaved() const override;
    LoadReport read(const std::filesystem::path &file) override;
    void resetToFresh() override { setText({}); }
    void beforeSave() override;
    FileStamp write(const std::filesystem::path &file) override;
    void afterSave() override;

private:
    Editor *editor_ = nullptr;
    QString text_;
    QString stored_; // what the last save stored, as text
    std::uint64_t revision_ = 0;
};

} // namespace calend

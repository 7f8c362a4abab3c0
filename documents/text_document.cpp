/*
 * Keeps one text, in text_ or in the attached editor, and turns it into code page bytes for
 * saving. While an editor is attached text_ is not kept up to date, so readers go through text().
 * A save needs beforeSave, write and afterSave in that order: unstorable characters are noted
 * before the stored text replaces them.
 */
#include "text_document.h"

#include "cp1252.h"
#include "storage/notes_file.h"

namespace calend {

TextDocument::TextDocument(std::function<std::filesystem::path()> path, QObject *parent)
    : StoredDocument(std::move(path), parent)
{
    markClean();
}

void TextDocument::setEditor(Editor *editor)
{
    editor_ = editor;
    if (editor_)
        editor_->show(text_);
}

QString TextDocument::text() const
{
    return editor_ ? editor_->text() : text_;
}

void TextDocument::setText(const QString &text)
{
    if (editor_) {
        editor_->show(text); // the editor tells of the change, if any
        return;
    }
    if (text_ == text)
        return;
    text_ = text;
    edited();
}

void TextDocument::edited()
{
    // Counted before touch(), so whatever that sets off sees the new revision.
    ++revision_;
    touch();
}

void TextDocument::restoreUnsaved(const QString &text)
{
    replaceContents([this, &text] { setText(text); });
}

std::string TextDocument::contentsToStore() const
{
    return toCp1252(text());
}

std::function<StoredDocument::Unsaved()> TextDocument::takeUnsaved() const
{
    // Without an editor the call holds its own copy of the text, so later changes do not reach it.
    std::function<QString()> take = editor_ ? editor_->takeText() : [text = text_] {
        return text;
    };
    return [take = std::move(take)] {
        const QString text = take();
        return Unsaved{toCp1252(text), text.toStdString()};
    };
}

LoadReport TextDocument::read(const std::filesystem::path &file)
{
    const NotesRead read = readNotesFile(file);
    setText(fromCp1252(read.bytes.view()));
    return read.report;
}

void TextDocument::beforeSave()
{
    rememberUnstorable(unencodableCharacters(text()));
}

FileStamp TextDocument::write(const std::filesystem::path &file)
{
    const std::string bytes = toCp1252(text());
    const FileStamp stamp = writeNotesFile(file, bytes);
    // Set after the write, so a write that throws leaves stored_ as it was.
    stored_ = fromCp1252(bytes);
    return stamp;
}

// What is held is what was stored ("?" for what the code page could not hold).
void TextDocument::afterSave()
{
    setText(stored_);
    stored_.clear();
}

} // namespace calend

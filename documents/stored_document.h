// One page's data and its file, apart from any widget: what the file held when it
// was loaded or saved (its content hash, and the revision that matches it, so text
// typed back to what was stored is not an edit), how the load went, the characters
// typed that the file cannot hold, what recovered edits were typed over, the outside
// change last told of, the save with its questions, and the recovery copy. A text
// (TextDocument) and a table (TableDocument) are the two kinds; a page shows one.
#pragma once

#include "documents/question.h"
#include "storage/load_report.h"
#include "storage/stored_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

namespace calend {

class StoredDocument : public QObject
{
    Q_OBJECT

public:
    // Asks the user a question; returns the index of the button chosen. Without
    // one, every question gets its default button.
    using Ask = AskWithoutParent;

    // `path` is asked each time: the data folder is fixed after the pages exist.
    explicit StoredDocument(std::function<std::filesystem::path()> path, QObject *parent = nullptr);
    ~StoredDocument() override;

    void setAsk(Ask ask) { ask_ = std::move(ask); }
    const StoredFile &file() const { return file_; }

    // Loads the file when it is there. What is held then counts as what the file
    // holds; without a file it counts as edited when it holds anything but the fresh
    // contents. A failure leaves what is held counted as stored and is rethrown.
    void load();
    // Whether what is held differs from what the file holds.
    bool isEdited() const;
    // Asks first when another program changed the file since it was loaded
    // (overwrite, reload from disk or cancel), when characters the file cannot hold
    // were typed, and when the file would read back otherwise; then saves through the
    // safe save. False when the user chose not to save after all. Throws.
    bool save();
    // The save when nobody can answer (the session is ending): false, with the file
    // left as it is, when it cannot be saved as it stands.
    bool saveUnattended();
    // What the file holds again (the fresh contents when there is no file). Throws
    // when the file cannot be read.
    void discardEdits();
    // The data folder changed: when another program changed the file, unedited
    // contents follow it, and edited ones stay and say so, once for each change.
    void followFileOnDisk();

    // Characters typed since the last save that the file cannot hold.
    void rememberUnstorable(const QString &characters);
    // The contents may have changed (a view's edit).
    void touch() { emit touched(); }

    // A recovery copy in two steps, so typing never waits for the longer one: taking
    // it copies (or shares) what is held, on this thread; the call then makes the
    // text (UTF-8) on any thread, or gives nothing when it holds what the file holds.
    // No call at all when that is known at once (nothing changed since load or save).
    using UnsavedCopy = std::function<std::optional<std::string>()>;
    UnsavedCopy unsavedCopy() const;
    // The copy's text now.
    QString unsavedText() const;
    // Puts a copy's text back as an unsaved edit (after the file is loaded). Throws
    // on a text that is no copy of this kind.
    virtual void restoreUnsaved(const QString &text) = 0;
    // The content hash of what the edits were typed over.
    std::uint64_t unsavedBase() const { return recoveredBase_.value_or(storedHash_); }
    // Text put back was typed over contents whose hash is `base`: when the file holds
    // something else now, the save asks first, as for a change by another program.
    void recoveredOver(std::optional<std::uint64_t> base);

signals:
    // The contents are about to be replaced from the file or a recovery copy.
    void aboutToReplace();
    // They were: a view shows them anew.
    void replaced();
    // What is held may have changed.
    void touched();
    // What is held is what the file holds now: loaded, saved or dropped.
    void settled();
    // The file was written.
    void saved();
    void statusMessage(const QString &message);

protected:
    struct Unsaved
    {
        std::string stored;
        std::string utf8;
    };

    // The bytes the file would hold now.
    virtual std::string contentsToStore() const = 0;
    // Changes whenever what would be stored may have changed.
    virtual std::uint64_t contentsRevision() const = 0;
    // What is held before anything is typed, when there is no file yet.
    virtual std::string freshContents() const = 0;
    // The recovery copy's part taken on this thread: the call it gives touches
    // nothing held here, so it may run on another thread.
    virtual std::function<Unsaved()> takeUnsaved() const = 0;
    // Before a load (a table is cut to its shape).
    virtual void beforeLoad() {}
    virtual LoadReport read(const std::filesystem::path &file) = 0;
    // After a load, or when there is no file to load.
    virtual void afterLoad() {}
    // Back to the fresh contents (the edits dropped without a file).
    virtual void resetToFresh() = 0;
    // Before the questions of a save.
    virtual void beforeSave() {}
    virtual FileStamp write(const std::filesystem::path &file) = 0;
    // After a save (a text shows what was stored).
    virtual void afterSave() {}
    // What the file would give back otherwise than it is held, told before a save
    // (as a sentence; empty when nothing).
    virtual QString readBackChange() const { return {}; }

    // What is held now is what the file holds, whose bytes hash to `storedHash`
    // when that is known without formatting them.
    void markClean(std::optional<std::uint64_t> storedHash = std::nullopt);
    int ask(const Question &question) const;
    // Runs `replace` between aboutToReplace and replaced.
    void replaceContents(const std::function<void()> &replace);

private:
    bool readyToSave();

    StoredFile file_;
    Ask ask_;
    std::uint64_t storedHash_ = 0;
    // The revision whose contents hash to storedHash_, when known: the quick answer
    // to "is it edited?".
    std::optional<std::uint64_t> storedRevision_;
    QString unstorable_;
    bool unattended_ = false;
    // What recovered edits were typed over, when the file holds something else now.
    std::optional<std::uint64_t> recoveredBase_;
    // The file's outside change last told of while edited (its stamp, none when the
    // file was gone).
    std::optional<std::optional<FileStamp>> outsideChangeTold_;
};

} // namespace calend

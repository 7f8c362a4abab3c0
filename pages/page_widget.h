// What every page of the page control has in common, so the window asks each page
// the same questions: its show action, its save and whether it has one of its own,
// whether the user has edited what it shows, the text font, what it adds to the
// settings. A page with a file of its own loads and saves it through the helpers
// here, which keep what the page knows of its stored copy in one place.
#pragma once

#include "storage/settings.h"
#include "storage/stored_file.h"
#include "widgets/question.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <QWidget>

class QAbstractButton;
class QAbstractItemModel;

namespace calend {

class PageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PageWidget(const char *name, QWidget *parent = nullptr);

    // The user chose the page (its toolbar button or menu item), before it is shown.
    virtual void chosen() {}
    // Runs as the page becomes visible. Throws; the page is visible all the same.
    virtual void showAction() {}
    // What the page's own save button does. Throws. False when the user chose not
    // to save after all (Cancelar, or reloading another program's changes).
    virtual bool save() { return true; }
    // Whether the page has a save button of its own; where it has none, the save keys
    // save the settings.
    virtual bool hasOwnSave() const { return false; }
    // Puts the keyboard focus into the page's main control, so typing goes there
    // once the page is visible.
    virtual void focusMainControl();
    // The text font of the notes, lists and annotations (point size, family; an
    // empty family leaves the name as it was). Pages without such text ignore it.
    virtual void setTextFont(int points, const QString &family)
    {
        Q_UNUSED(points);
        Q_UNUSED(family);
    }
    // What the page contributes to the settings the window writes.
    virtual void fillSettings(SettingsSnapshot &snapshot) const { Q_UNUSED(snapshot); }
    // The window's creation has read the settings (it runs only when that went well).
    virtual void finishCreation() {}

    // Whether what the page shows differs from what its file holds.
    bool isEdited() const;
    // The user chose to drop the edits: the page shows what its file holds (its
    // fresh contents when there is no file yet). Throws when the file cannot be read.
    virtual void discardEdits() { markClean(); }

    void setAsk(Ask ask) { ask_ = std::move(ask); }

    // The save when nobody can answer (the session is ending). False when the page
    // cannot be saved as it stands (another program changed the file, or it holds
    // characters the file cannot): the file is left as it is, and what the page
    // shows is for a recovery copy (unsavedText).
    bool saveUnattended();

    // The data folder changed: when another program changed the page's file, an
    // unedited page shows the file as it is now, and an edited one keeps its edits
    // and says so, once for each change. Throws when the file cannot be read.
    virtual void followFileOnDisk() {}

    // The page's name for the user ("Notas").
    virtual QString title() const { return objectName(); }
    // What the page shows that is not saved, as text that keeps every character,
    // and the same put back as an unsaved edit (after the page's file is loaded).
    QString unsavedText() const;
    virtual void restoreUnsavedText(const QString &text) { Q_UNUSED(text); }

    // A recovery copy of the unsaved edits, in two steps so typing never waits for
    // the longer one: taking it here copies the page's text or table (what must
    // happen on the window's thread); the call then makes the text (unsavedText as
    // UTF-8) on any thread, or gives nothing when the page holds what its file holds.
    // No call at all when that is known at once (nothing changed since the last load
    // or save).
    using UnsavedCopy = std::function<std::optional<std::string>()>;
    UnsavedCopy unsavedCopy() const;
    // The content hash of what the edits were typed over (what the file held, or
    // the page's fresh contents without a file).
    std::uint64_t unsavedBase() const { return recoveredBase_.value_or(storedHash_); }
    // Text put back by restoreUnsavedText was typed over contents whose hash is
    // `base`: when the file holds something else now, the save asks first, as for
    // a change by another program.
    void recoveredOver(std::optional<std::uint64_t> base);

signals:
    // Asks the window to save the settings.
    void settingsChanged();
    void openRequested(const QString &target);
    void errorRaised(const QString &message);
    void statusMessage(const QString &message);
    // What the page shows may have changed (typing, a row added, a text put back).
    void contentsTouched();
    // What the page shows is what its file holds now: loaded, saved, or the edits
    // dropped by the user.
    void editsSettled();
    // The page's file was written.
    void saved();

protected:
    // Runs a handler of the page's own controls; an error ends it and is reported.
    void guard(const std::function<void()> &action);
    void reportError(const QString &message) { emit errorRaised(message); }
    // Every change `model` tells of counts as a touch of the page's contents.
    void followEditsOf(const QAbstractItemModel *model);
    // The control focusMainControl() focuses.
    void setMainControl(QWidget *control) { mainControl_ = control; }
    // A click on one of the page's buttons runs `action` as a guarded handler.
    void onClick(QAbstractButton *button, std::function<void()> action);

    // The index of the button chosen; the default one when nobody can answer.
    int ask(const Question &question) const;

    // The bytes the page would store now; pages without a file of their own keep
    // the empty default and are never edited.
    virtual std::string contentsToStore() const { return {}; }
    // Changes whenever what the page would store may have changed.
    virtual std::uint64_t contentsRevision() const { return 0; }
    // What the page would store before anything is typed, when it has no file yet.
    virtual std::string freshContents() const { return {}; }

    // The page's part of unsavedCopy: what it would store and what it shows (UTF-8),
    // from a call that touches no widget, so it may run on another thread.
    struct Unsaved
    {
        std::string stored;
        std::string utf8;
    };
    virtual std::function<Unsaved()> takeUnsaved() const
    {
        return [] { return Unsaved{}; };
    }

    // Loads `file` through `read` when it is there, then runs `show` (what the page
    // does after a load, or without a file). What is shown then counts as what the
    // file holds; without a file the page counts as edited when it shows anything
    // but its fresh contents. A failure leaves what is shown counted as stored and
    // is rethrown.
    void loadStored(StoredFile &file, const StoredFile::Reader &read, const std::function<void()> &show = {});
    // The same for a table file read into `table`.
    void loadStoredTable(StoredFile &file, CellTable &table, const std::function<void()> &show = {});
    // What is shown now is what the file holds, whose bytes hash to `storedHash`
    // when that is known without formatting them.
    void markClean(std::optional<std::uint64_t> storedHash = std::nullopt);

    // Characters typed since the last save that the file cannot hold.
    void rememberUnstorable(const QString &characters);
    // What the file would give back otherwise than it is shown, told before a save
    // (as a sentence; empty when nothing).
    virtual QString readBackChange() const { return {}; }
    // Before a save replaces `file`: asks when another program changed the file
    // since it was loaded (overwrite, reload from disk - running `reload` - or
    // cancel), and when characters the file cannot hold were typed. True when the
    // save goes on.
    bool readyToSave(StoredFile &file, const std::function<void()> &reload);
    // Runs the save and tells where the backup of a file that did not load went.
    void saveStored(StoredFile &file, const StoredFile::Writer &write);
    // followFileOnDisk for a page that shows `file`: `reload` loads it again.
    void followStored(const StoredFile &file, const std::function<void()> &reload);

private:
    Ask ask_;
    std::uint64_t storedHash_ = 0;
    // The revision whose contents hash to storedHash_, when known: the quick answer
    // to "is it edited?".
    std::optional<std::uint64_t> storedRevision_;
    QString unstorable_;
    bool unattended_ = false;
    // What recovered edits were typed over, when the file holds something else now.
    std::optional<std::uint64_t> recoveredBase_;
    // The file's outside change the user was last told of while the page held
    // edits (its stamp, none when the file was gone).
    std::optional<std::optional<FileStamp>> outsideChangeTold_;
    QWidget *mainControl_ = nullptr;
};

} // namespace calend

/*
 * Tracks whether what is held differs from its file, and carries it through load, save, discard
 * and the recovery copy. Subclasses supply the bytes, the revision and the hooks; this code fixes
 * their order: beforeLoad, read and afterLoad coming in, beforeSave, the questions, write and
 * afterSave going out. A stored hash and the revision that matches it are the shared state: load
 * and save set them through markClean, and isEdited and unsavedCopy compare against them.
 */
#include "stored_document.h"

#include "storage/file_stamp.h"

namespace calend {

// No revision is known yet, so until a load or save isEdited compares hashes, starting from that
// of empty contents.
StoredDocument::StoredDocument(std::function<std::filesystem::path()> path, QObject *parent)
    : QObject(parent), file_(std::move(path)), storedHash_(contentHash({}))
{}

StoredDocument::~StoredDocument() = default;

int StoredDocument::ask(const Question &question) const
{
    // With nobody to ask, the overwrite question gets button 2, Cancelar, and the save does not
    // happen.
    return ask_ ? ask_(question) : question.defaultButton;
}

// Unchanged since the last load or save is the quick answer; changed and back
// again is not an edit either.
bool StoredDocument::isEdited() const
{
    // An empty storedRevision_ equals no revision, so the hash then decides.
    if (storedRevision_ == contentsRevision())
        return false;
    return contentHash(contentsToStore()) != storedHash_;
}

void StoredDocument::markClean(std::optional<std::uint64_t> storedHash)
{
    // A hash the caller already has spares formatting the whole contents again.
    storedHash_ = storedHash ? *storedHash : contentHash(contentsToStore());
    storedRevision_ = contentsRevision();
    recoveredBase_.reset();
    emit settled();
}

void StoredDocument::recoveredOver(std::optional<std::uint64_t> base)
{
    recoveredBase_.reset();
    // A base equal to the stored hash means the file still holds what the edits were typed over,
    // so the save has nothing to ask about.
    if (base && *base != storedHash_)
        recoveredBase_ = base;
}

void StoredDocument::replaceContents(const std::function<void()> &replace)
{
    emit aboutToReplace();
    replace();
    emit replaced();
}

void StoredDocument::load()
{
    emit aboutToReplace();
    try {
        beforeLoad();
        const bool loaded =
            file_.loadIfPresent([this](const std::filesystem::path &path) { return read(path); });
        afterLoad();
        emit replaced();
        if (loaded) {
            // Marked only after afterLoad and the replaced signal, so a revision they move on
            // still counts as loaded, not as an edit.
            markClean(file_.stamp()->contentHash);
        } else {
            // What is stored is what is held before anything is typed; more may be
            // held (the text typed before a first save stays).
            storedHash_ = contentHash(freshContents());
            // Without a revision isEdited must compare with the fresh contents, so text typed
            // before the first save still shows as an edit.
            storedRevision_.reset();
        }
    } catch (...) {
        markClean();
        throw;
    }
}

void StoredDocument::discardEdits()
{
    if (file_.exists()) {
        load();
        return;
    }
    replaceContents([this] { resetToFresh(); });
    markClean();
}

QString StoredDocument::unsavedText() const
{
    return QString::fromStdString(takeUnsaved()().utf8);
}

StoredDocument::UnsavedCopy StoredDocument::unsavedCopy() const
{
    if (storedRevision_ == contentsRevision())
        return {};
    // The hash is captured by value: the call may run on another thread, and a save made meanwhile
    // must not change what this copy is compared with.
    return [take = takeUnsaved(), storedHash = storedHash_]() -> std::optional<std::string> {
        Unsaved unsaved = take();
        // The revision moved but the bytes came out the same, as when a letter is typed and
        // deleted: no copy is needed.
        if (contentHash(unsaved.stored) == storedHash)
            return std::nullopt;
        return std::move(unsaved.utf8);
    };
}

void StoredDocument::rememberUnstorable(const QString &characters)
{
    for (const QChar ch : characters) {
        if (!unstorable_.contains(ch))
            unstorable_ += ch;
    }
}

bool StoredDocument::saveUnattended()
{
    unattended_ = true;
    bool done = false;
    try {
        done = save();
    } catch (...) {
        // The flag must be cleared on a failure too, or later saves would go on refusing without
        // asking.
        unattended_ = false;
        throw;
    }
    unattended_ = false;
    return done;
}

bool StoredDocument::readyToSave()
{
    // Nobody to ask: a save that would replace another program's changes or turn
    // characters into "?" does not happen.
    const bool changedElsewhere = file_.changedOnDisk() || recoveredBase_.has_value();
    const QString readBack = readBackChange();
    // Any one of the three reasons is enough to refuse, and the file is left as it is.
    if (unattended_)
        return !changedElsewhere && unstorable_.isEmpty() && readBack.isEmpty();
    if (changedElsewhere) {
        const QString name = QString::fromStdU16String(file_.path().filename().u16string());
        const int choice =
            ask({QuestionId::OverwriteOutsideChange,
                 QStringLiteral("O arquivo %1 foi alterado por outro programa depois de aberto aqui.\n"
                                "Sobrescrever as alterações feitas nele?")
                     .arg(name),
                 {QStringLiteral("Sobrescrever"), QStringLiteral("Recarregar do disco"), QStringLiteral("Cancelar")},
                 2});
        if (choice == 1)
            load();
        // Reloading also ends the save: the edits are gone and what is held came from the file.
        if (choice != 0)
            return false;
    }
    if (!unstorable_.isEmpty()) {
        const int choice = ask({QuestionId::SaveUnstorable,
                                QStringLiteral("Estes caracteres não podem ser gravados no arquivo e ficarão "
                                               "como \"?\": %1\nGravar assim?")
                                    .arg(unstorable_),
                                {QStringLiteral("Gravar"), QStringLiteral("Cancelar")},
                                1});
        if (choice != 0)
            return false;
    }
    if (!readBack.isEmpty() &&
        ask({QuestionId::SaveReadBackChange, readBack + QStringLiteral("\nGravar assim?"),
             {QStringLiteral("Gravar"), QStringLiteral("Cancelar")}, 1}) != 0)
        return false;
    return true;
}

bool StoredDocument::save()
{
    // The hook runs first, so the questions judge the contents as it leaves them.
    beforeSave();
    if (!readyToSave())
        return false;
    // If this throws, nothing below runs: the contents stay marked as they were, and the
    // characters to warn about are kept for the next try.
    const auto backup = file_.save([this](const std::filesystem::path &path) { return write(path); });
    markClean(file_.stamp() ? std::optional(file_.stamp()->contentHash) : std::nullopt);
    unstorable_.clear();
    emit saved();
    if (backup) {
        const QString where = QString::fromStdU16String(backup->u16string());
        emit statusMessage(QStringLiteral("O arquivo anterior foi guardado em %1").arg(where));
        // The status bar cuts a long path off and soon clears it: the box shows it
        // whole (unless nobody is there to read it, at the session's end).
        if (!unattended_)
            ask({QuestionId::BackupKept, QStringLiteral("O arquivo anterior foi guardado em:\n%1").arg(where),
                 {QStringLiteral("OK")}, 0});
    }
    afterSave();
    return true;
}

void StoredDocument::followFileOnDisk()
{
    // Only a file loaded (or found missing) or saved here is followed; the program's
    // own saves match their stamp.
    if (!file_.changedOnDisk())
        return;
    if (!isEdited()) {
        // Once the contents follow the file, an earlier notice no longer counts, and a later
        // change is told anew.
        outsideChangeTold_.reset();
        load();
        return;
    }
    // No stamp means the file is gone. That is remembered as a told change too, so a deleted file
    // is announced once and not at each call.
    const std::optional<FileStamp> now = stampOf(file_.path());
    if (outsideChangeTold_ && *outsideChangeTold_ == now)
        return;
    outsideChangeTold_ = now;
    const QString name = QString::fromStdU16String(file_.path().filename().u16string());
    emit statusMessage(QStringLiteral("O arquivo %1 foi alterado por outro programa; as alterações feitas "
                                      "aqui continuam na tela e ainda não foram gravadas.")
                           .arg(name));
}

} // namespace calend

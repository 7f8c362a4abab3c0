// Keeps a recovery copy of each document's unsaved edits while the user types: a
// short quiet time after the last change the document's snapshot goes to its copy,
// written on a thread of its own, and the copy goes once the document holds what its
// file holds again. What a crash, a kill or a power cut leaves is offered at the next
// start.
#pragma once

#include "storage/recovery_writer.h"

#include <chrono>
#include <map>
#include <QObject>
#include <set>
#include <string>

class QTimer;

namespace calend {

class StoredDocument;

class UnsavedTextKeeper : public QObject
{
    Q_OBJECT

public:
    UnsavedTextKeeper(const std::string &dataFolderUtf8, std::chrono::milliseconds quietTime,
                      QObject *parent = nullptr);
    ~UnsavedTextKeeper() override;

    const RecoveryStore &store() const { return writer_.store(); }

    // Watches `document` from now on; its copy is named `name` (recoveryName).
    void follow(StoredDocument *document, const std::string &name);
    // Writes the document's copy now (or removes it when it is not edited), without
    // waiting for the quiet time.
    void keepNow(StoredDocument *document);
    // Returns once every copy asked for so far is written.
    void finish() { writer_.finish(); }

signals:
    // A copy could not be written (or removed).
    void failed(const QString &message);

private:
    struct Followed
    {
        std::string name;
        QTimer *timer;
    };
    void settled(StoredDocument *document);

    std::chrono::milliseconds quietTime_;
    std::map<StoredDocument *, Followed> followed_;
    // Documents whose copy this run may have written, and not yet removed.
    std::set<StoredDocument *> mayHaveCopy_;
    RecoveryWriter writer_;
};

} // namespace calend

/*
 * Turns each document's edit signals into requests to the recovery writer. A touch restarts that
 * document's timer, whose timeout has keepNow() hand over a snapshot; settling stops the timer.
 * Both paths share mayHaveCopy_, so a drop is asked only after a keep.
 */
#include "unsaved_text_keeper.h"

#include "documents/stored_document.h"
#include "widgets/cp1252.h"

#include <QTimer>

namespace calend {

UnsavedTextKeeper::UnsavedTextKeeper(const std::string &dataFolderUtf8, std::chrono::milliseconds quietTime,
                                     QObject *parent)
    : QObject(parent), quietTime_(quietTime),
      // The writer's thread ends before this object does.
      writer_(RecoveryStore(dataFolderUtf8), [this](const Error &error) {
          // Queued, so failed() is emitted from this object's event loop, never inside the
          // writer's callback.
          QMetaObject::invokeMethod(
              this, [this, message = errorMessage(error)] { emit failed(message); }, Qt::QueuedConnection);
      })
{}

// What was asked is written before the window goes.
UnsavedTextKeeper::~UnsavedTextKeeper() = default;

void UnsavedTextKeeper::follow(StoredDocument *document, const std::string &name)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(quietTime_);
    connect(timer, &QTimer::timeout, this, [this, document] { keepNow(document); });
    followed_[document] = {name, timer};
    // Starting a running timer restarts it: with 500 ms of quiet time, touches at 0 and 400 ms
    // give one copy, at about 900 ms.
    connect(document, &StoredDocument::touched, timer, qOverload<>(&QTimer::start));
    connect(document, &StoredDocument::settled, this, [this, document] { settled(document); });
}

void UnsavedTextKeeper::settled(StoredDocument *document)
{
    // at() throws for an unknown document; follow() fills the map before connecting this.
    const Followed &followed = followed_.at(document);
    followed.timer->stop();
    if (mayHaveCopy_.erase(document) != 0)
        writer_.drop(followed.name);
}

void UnsavedTextKeeper::keepNow(StoredDocument *document)
{
    // Followed from the first display on: before it nothing can have been typed.
    const auto found = followed_.find(document);
    if (found == followed_.end())
        return;
    const Followed &followed = found->second;
    // A direct call may find the timer still running; stopping it spares a second write.
    followed.timer->stop();
    if (StoredDocument::UnsavedCopy copy = document->unsavedCopy()) {
        mayHaveCopy_.insert(document);
        writer_.keep(followed.name, std::move(copy), document->unsavedBase());
    } else if (mayHaveCopy_.erase(document) != 0) {
        writer_.drop(followed.name);
    }
}

} // namespace calend

#include "unsaved_text_keeper.h"

#include "pages/page_widget.h"
#include "widgets/cp1252.h"

#include <QTimer>

namespace calend {

UnsavedTextKeeper::UnsavedTextKeeper(const std::string &dataFolderUtf8, std::chrono::milliseconds quietTime,
                                     QObject *parent)
    : QObject(parent), quietTime_(quietTime),
      // The writer's thread ends before this object does.
      writer_(RecoveryStore(dataFolderUtf8), [this](const Error &error) {
          QMetaObject::invokeMethod(
              this, [this, message = errorMessage(error)] { emit failed(message); }, Qt::QueuedConnection);
      })
{}

// What was asked is written before the window goes.
UnsavedTextKeeper::~UnsavedTextKeeper() = default;

void UnsavedTextKeeper::follow(PageWidget *page)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(quietTime_);
    connect(timer, &QTimer::timeout, this, [this, page] { keepNow(page); });
    timers_[page] = timer;
    connect(page, &PageWidget::contentsTouched, this, [this, page] { touched(page); });
    connect(page, &PageWidget::editsSettled, this, [this, page] { settled(page); });
}

void UnsavedTextKeeper::touched(PageWidget *page)
{
    timers_.at(page)->start();
}

void UnsavedTextKeeper::settled(PageWidget *page)
{
    timers_.at(page)->stop();
    if (mayHaveCopy_.erase(page) != 0)
        writer_.drop(page->objectName().toStdString());
}

void UnsavedTextKeeper::keepNow(PageWidget *page)
{
    if (const auto timer = timers_.find(page); timer != timers_.end())
        timer->second->stop();
    const std::string name = page->objectName().toStdString();
    if (PageWidget::UnsavedCopy copy = page->unsavedCopy()) {
        mayHaveCopy_.insert(page);
        writer_.keep(name, std::move(copy), page->unsavedBase());
    } else if (mayHaveCopy_.erase(page) != 0) {
        writer_.drop(name);
    }
}

} // namespace calend

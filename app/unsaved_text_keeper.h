// Keeps a recovery copy of each page's unsaved edits while the user types: a short
// quiet time after the last change the page's text goes to its copy, written on a
// thread of its own, and the copy goes once the page holds what its file holds
// again. What a crash, a kill or a power cut leaves is offered at the next start.
#pragma once

#include "storage/recovery_writer.h"

#include <chrono>
#include <map>
#include <set>
#include <QObject>
#include <string>

class QTimer;

namespace calend {

class PageWidget;

class UnsavedTextKeeper : public QObject
{
    Q_OBJECT

public:
    UnsavedTextKeeper(const std::string &dataFolderUtf8, std::chrono::milliseconds quietTime,
                      QObject *parent = nullptr);
    ~UnsavedTextKeeper() override;

    const RecoveryStore &store() const { return writer_.store(); }

    // Watches `page` from now on; its copy is named after its objectName.
    void follow(PageWidget *page);
    // Writes the page's copy now (or removes it when the page is not edited),
    // without waiting for the quiet time.
    void keepNow(PageWidget *page);
    // Returns once every copy asked for so far is written.
    void finish() { writer_.finish(); }

signals:
    // A copy could not be written (or removed).
    void failed(const QString &message);

private:
    void touched(PageWidget *page);
    void settled(PageWidget *page);

    std::chrono::milliseconds quietTime_;
    std::map<PageWidget *, QTimer *> timers_;
    // Pages whose copy this run may have written, and not yet removed.
    std::set<PageWidget *> mayHaveCopy_;
    RecoveryWriter writer_;
};

} // namespace calend

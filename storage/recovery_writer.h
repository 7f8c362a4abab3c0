// Writes recovery copies away from the thread that asks for them, so typing never
// waits for the disk. Only the newest request for a page is kept: a slow disk costs
// copies in between, never a queue of old texts.
#pragma once

#include "errors.h"
#include "recovery_store.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace calend {

class RecoveryWriter
{
public:
    // Runs on the writer's thread when a copy cannot be written or removed.
    using FailureHandler = std::function<void(const Error &)>;

    explicit RecoveryWriter(RecoveryStore store, FailureHandler onFailure = {});
    // Finishes what was asked before it goes.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter &) = delete;
    RecoveryWriter &operator=(const RecoveryWriter &) = delete;

    const RecoveryStore &store() const { return store_; }

    // Gives a page's copy (UTF-8), or nothing when the page has none any more.
    using Making = std::function<std::optional<std::string>()>;

    // The page's copy becomes what `make` gives, called on the writer's thread.
    void keep(const std::string &page, Making make);
    // The page has no copy any more.
    void drop(const std::string &page);
    // Returns once everything asked so far is done.
    void finish();

private:
    void ask(const std::string &page, Making make);
    void run();

    const RecoveryStore store_;
    const FailureHandler onFailure_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Per page: what makes its copy; none for a removal.
    std::map<std::string, Making> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace calend

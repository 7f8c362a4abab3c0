// Writes recovery copies away from the thread that asks for them, so typing never
// waits for the disk. Only the newest request for a page is kept: a slow disk costs
// copies in between, never a queue of old texts.
#pragma once

#include "errors.h"
#include "recovery_store.h"

#include <condition_variable>
#include <cstdint>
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

    // The page's copy becomes what `make` gives, called on the writer's thread, typed
    // over file contents whose hash is `base`.
    void keep(const std::string &page, Making make, std::uint64_t base);
    // The page has no copy any more.
    void drop(const std::string &page);
    // Returns once everything asked so far is done.
    void finish();

private:
    struct Request
    {
        Making make; // none for a removal
        std::uint64_t base = 0;
    };
    void ask(const std::string &page, Request request);
    void run();

    const RecoveryStore store_;
    const FailureHandler onFailure_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, Request> pending_;
    bool writing_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace calend

/*
 * Writes and drops recovery copies on one background thread, so callers only queue a request and
 * go on. Requests wait in a map by page, guarded by the mutex together with the writing and
 * stopping flags; one condition variable wakes both the thread and whoever waits in finish.
 */
#include "recovery_writer.h"

#include "platform.h"

#include <utility>

namespace calend {

RecoveryWriter::RecoveryWriter(RecoveryStore store, FailureHandler onFailure)
    : store_(std::move(store)), onFailure_(std::move(onFailure))
{}

// Requests still pending are carried out before the join returns, as run leaves its loop only once
// the map is empty.
RecoveryWriter::~RecoveryWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void RecoveryWriter::keep(const std::string &page, Making make, std::uint64_t base)
{
    ask(page, {std::move(make), base});
}

void RecoveryWriter::drop(const std::string &page)
{
    ask(page, {});
}

void RecoveryWriter::ask(const std::string &page, Request request)
{
    {
        const std::lock_guard lock(mutex_);
        // A newer request replaces the page's waiting one, so of three quick keeps only the last
        // may be written.
        pending_.insert_or_assign(page, std::move(request));
        // Started at the first request: most runs never need it, and the start stays quick.
        if (!thread_.joinable())
            thread_ = std::thread([this] { run(); });
    }
    changed_.notify_all();
}

void RecoveryWriter::finish()
{
    std::unique_lock lock(mutex_);
    // An empty map is not enough: the last request leaves it before its copy is written.
    changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void RecoveryWriter::run()
{
    platform::runThisThreadInBackground();
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty())
            return; // stopping, with nothing left to do
        auto next = pending_.extract(pending_.begin());
        writing_ = true;
        // Making and storing the text run unlocked, so callers can queue meanwhile. The failure
        // handler runs on this thread too, and would wait forever if it called finish.
        lock.unlock();
        try {
            const Request &request = next.mapped();
            const std::optional<std::string> copy = request.make ? request.make() : std::nullopt;
            if (copy)
                store_.keep(next.key(), *copy, request.base);
            else
                store_.drop(next.key());
        } catch (const Error &error) {
            if (onFailure_)
                onFailure_(error);
        } catch (const std::exception &error) {
            if (onFailure_)
                onFailure_(Error(error.what()));
        }
        lock.lock();
        writing_ = false;
        changed_.notify_all();
    }
}

} // namespace calend

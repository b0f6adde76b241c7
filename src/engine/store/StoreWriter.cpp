/*
 * Push numbers each piece of work and queues it; Loop takes the jobs in order, runs them on the
 * ledger and files what they came to for Take or Checkpoint. _mutex guards the queues and the
 * progress counters but is released while Loop runs a job, so the ledger relies on having one user
 * at a time. Push raises _asked outside the lock, so the calls must come from one thread.
 */
#include "engine/store/StoreWriter.h"

#include <atomic>
#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace engine::store {

namespace {

// The thread must not end the game: whatever goes wrong in a save is told like any failed save.
Outcome RunSafely(Ledger& ledger, Job&& job) {
    try {
        // The move is only a cast and Run takes members out of job singly, so the handler can
        // still read job.kind.
        return ledger.Run(std::move(job));
    } catch (const std::exception& e) {
        Outcome out;
        out.lastSaveFailed = job.kind == Job::Kind::Save;
        out.notes.push_back({LogLevel::Error, std::string("Could not save settings: ") + e.what(),
                             "Your progress could not be saved; it is kept only until the game closes."});
        return out;
    }
}

std::atomic<Writer::Pace> PaceOfNew{Writer::Pace::Free};

}  // namespace

void Writer::SetPaceForTests(Pace pace) { PaceOfNew = pace; }

Writer::Writer(std::unique_ptr<Ledger> ledger, bool onThread) : _ledger(std::move(ledger)), _pace(PaceOfNew) {
    if (!onThread) return;
    try {
        _thread = std::thread([this] { Loop(); });
    } catch (const std::system_error&) {
        // No thread to be had (memory is short): the saves are made where they are asked.
    }
}

Writer::~Writer() {
    if (!_thread.joinable()) return;
    {
        // Set under the lock, or Loop could miss the wake between its check and its sleep, and
        // join would hang.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void Writer::Push(Job&& job) {
    const std::uint64_t number = ++_asked;
    if (!_thread.joinable()) {
        _finished.push_back({number, RunSafely(*_ledger, std::move(job))});
        _doneThrough = number;
        return;
    }
    {
        std::lock_guard lock(_mutex);
        // With the checkpoint at 2, saves 3 and 4 share an entry (first 3, last 4); after a
        // checkpoint at 4, save 5 starts a new one.
        if (job.kind == Job::Kind::Save && !_jobs.empty() && _jobs.back().job.kind == Job::Kind::Save &&
            _jobs.back().first > _checkpoint) {
            _jobs.back().job.Absorb(std::move(job));
            _jobs.back().last = number;
        } else {
            _jobs.push_back({std::move(job), number, number});
        }
    }
    _wake.notify_one();
    if (_pace == Pace::Instant) Wait();
}

void Writer::WaitThrough(std::unique_lock<std::mutex>& lock, std::uint64_t asked) {
    if (_doneThrough >= asked) return;
    if (asked > _wanted) {
        _wanted = asked;
        if (_pace == Pace::WhenWaitedFor) _wake.notify_one();
    }
    _idle.wait(lock, [&] { return _doneThrough >= asked; });
}

Outcome Writer::TakeFinished(std::uint64_t through) {
    Outcome out;
    while (!_finished.empty() && _finished.front().first <= through) {
        out.Absorb(std::move(_finished.front().out));
        _finished.pop_front();
    }
    return out;
}

Outcome Writer::RunHere(Job&& job) {
    std::unique_lock lock(_mutex);
    WaitThrough(lock, _asked);
    // With all earlier work done and the lock still held, Loop cannot start a job, so this thread
    // has the ledger to itself.
    return RunSafely(*_ledger, std::move(job));
}

Outcome Writer::Take() {
    std::lock_guard lock(_mutex);
    return TakeFinished(_asked);
}

Outcome Writer::Checkpoint() {
    std::unique_lock lock(_mutex);
    WaitThrough(lock, _checkpoint);
    Outcome out = TakeFinished(_checkpoint);
    // Moved on only after the wait and the take, which use the previous mark; work finished early
    // stays for the next call.
    _checkpoint = _asked;
    return out;
}

void Writer::Wait() {
    std::unique_lock lock(_mutex);
    WaitThrough(lock, _asked);
}

void Writer::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] {
            return _stop || (!_jobs.empty() && (_pace != Pace::WhenWaitedFor || _jobs.front().first <= _wanted));
        });
        if (_jobs.empty()) return;  // stopped, with nothing left to do
        Queued queued = std::move(_jobs.front());
        _jobs.pop_front();
        lock.unlock();
        Outcome out = RunSafely(*_ledger, std::move(queued.job));
        lock.lock();
        _finished.push_back({queued.first, std::move(out)});
        _doneThrough = queued.last;
        _idle.notify_all();
    }
}

}  // namespace engine::store

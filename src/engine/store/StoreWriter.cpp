#include "engine/store/StoreWriter.h"

#include <exception>
#include <string>
#include <system_error>
#include <utility>

namespace engine::store {

namespace {

// The thread must not end the game: whatever goes wrong in a save is told like any failed save.
Outcome RunSafely(Ledger& ledger, Job&& job) {
    try {
        return ledger.Run(std::move(job));
    } catch (const std::exception& e) {
        Outcome out;
        out.lastSaveFailed = job.kind == Job::Kind::Save;
        out.notes.push_back({LogLevel::Error, std::string("Could not save settings: ") + e.what(),
                             "Your progress could not be saved; it is kept only until the game closes."});
        return out;
    }
}

}  // namespace

Writer::Writer(std::unique_ptr<Ledger> ledger, bool onThread) : _ledger(std::move(ledger)) {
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
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_one();
    _thread.join();
}

void Writer::Push(Job&& job) {
    if (!_thread.joinable()) {
        _done.Absorb(RunSafely(*_ledger, std::move(job)));
        return;
    }
    {
        std::lock_guard lock(_mutex);
        if (job.kind == Job::Kind::Save && _jobs.size() >= MaxWaiting && _jobs.back().kind == Job::Kind::Save)
            _jobs.back().Absorb(std::move(job));
        else
            _jobs.push_back(std::move(job));
    }
    _wake.notify_one();
}

Outcome Writer::RunHere(Job&& job) {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
    return RunSafely(*_ledger, std::move(job));
}

Outcome Writer::Take() {
    std::lock_guard lock(_mutex);
    return std::exchange(_done, Outcome{});
}

void Writer::Wait() {
    std::unique_lock lock(_mutex);
    _idle.wait(lock, [this] { return _jobs.empty() && !_busy; });
}

void Writer::Loop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_jobs.empty()) return;  // stopped, with nothing left to do
        Job job = std::move(_jobs.front());
        _jobs.pop_front();
        _busy = true;
        lock.unlock();
        Outcome out = RunSafely(*_ledger, std::move(job));
        lock.lock();
        _done.Absorb(std::move(out));
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

}  // namespace engine::store

#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/store/StoreLedger.h"

namespace engine::store {

// Does the store's disk work in the order asked: on a thread of its own, so that no frame waits
// for the disk, or at once where there is none (a build without threads, or one that could not
// start). Saves asked faster than the disk takes them join the last one waiting (the disk sees the
// newest), so the work waiting stays small.
class Writer {
public:
    Writer(std::unique_ptr<Ledger> ledger, bool onThread);
    ~Writer();  // finishes the work asked first
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Push(Job&& job);
    // Does job at once, on the calling thread, once the work asked before it is done.
    Outcome RunHere(Job&& job);
    // What the work done since the last call came to.
    Outcome Take();
    // Until all the work asked so far is done.
    void Wait();
    bool OnThread() const { return _thread.joinable(); }

private:
    static constexpr std::size_t MaxWaiting = 4;
    void Loop();

    std::unique_ptr<Ledger> _ledger;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Job> _jobs;
    Outcome _done;
    bool _busy = false, _stop = false;
    std::thread _thread;
};

}  // namespace engine::store

#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/store/StoreLedger.h"

namespace engine::store {

// Does the store's disk work in the order asked: on a thread of its own, so that no frame waits
// for the disk, or at once where there is none (a build without threads, or one that could not
// start). A save asked while another waits joins it (the disk sees the newest), so however slow the
// disk, the work waiting stays one save (one for each checkpoint, below), and so does a final wait.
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
    // Waits until the work asked before the previous checkpoint is done, then what it came to; the
    // work asked since is told at the next one, done or not. A save never joins one asked before a
    // checkpoint, so what each checkpoint tells does not depend on how far the disk got.
    Outcome Checkpoint();
    // Until all the work asked so far is done.
    void Wait();
    bool OnThread() const { return _thread.joinable(); }

    // For tests, the pace of the writers made after this: as fast as the disk goes (the game's), a
    // Push that returns only once its work is done (the fastest disk there can be), or work started
    // only once someone waits for it (the slowest disk that still ends).
    enum class Pace { Free, Instant, WhenWaitedFor };
    static void SetPaceForTests(Pace pace);

private:
    struct Queued {
        Job job;
        std::uint64_t first, last;  // the pieces of work it holds (several when saves joined)
    };
    struct Finished {
        std::uint64_t first;
        Outcome out;
    };
    void Loop();
    void WaitThrough(std::unique_lock<std::mutex>& lock, std::uint64_t asked);
    Outcome TakeFinished(std::uint64_t through);  // of the work up to this one

    std::unique_ptr<Ledger> _ledger;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Queued> _jobs;
    std::deque<Finished> _finished;  // in the order done, not yet taken
    std::uint64_t _asked = 0;        // pieces of work asked (all from one thread)
    std::uint64_t _checkpoint = 0;   // the work asked before the last checkpoint
    std::uint64_t _doneThrough = 0;  // every piece of work up to this one is done
    std::uint64_t _wanted = 0;       // someone waits for the work up to this one
    Pace _pace;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace engine::store

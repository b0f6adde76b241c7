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
// start). Saves asked faster than the disk takes them join the last one waiting (the disk sees the
// newest), so the work waiting stays small. Each piece of work asked is counted, so that what it
// came to can be taken up to a given count (TakeThrough) while later work goes on.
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
    // How many pieces of work were asked so far (work is asked from one thread only).
    std::uint64_t Asked() const { return _asked; }
    // Waits until the first `asked` pieces of work are done, then what they came to; work asked
    // after them is kept for a later call, done or not.
    Outcome TakeThrough(std::uint64_t asked);
    // Until all the work asked so far is done.
    void Wait();
    bool OnThread() const { return _thread.joinable(); }

    // For tests, the pace of the writers made after this: as fast as the disk goes (the game's), a
    // Push that returns only once its work is done (the fastest disk there can be), or work started
    // only once someone waits for it (the slowest disk that still ends).
    enum class Pace { Free, Instant, WhenWaitedFor };
    static void SetPaceForTests(Pace pace);

private:
    static constexpr std::size_t MaxWaiting = 4;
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
    Outcome TakeFinished(std::uint64_t through);

    std::unique_ptr<Ledger> _ledger;
    std::mutex _mutex;
    std::condition_variable _wake, _idle;
    std::deque<Queued> _jobs;
    std::deque<Finished> _finished;  // in the order done, not yet taken
    std::uint64_t _asked = 0;
    std::uint64_t _doneThrough = 0;  // every piece of work up to this one is done
    std::uint64_t _wanted = 0;       // someone waits for the work up to this one
    Pace _pace;
    bool _stop = false;
    std::thread _thread;
};

}  // namespace engine::store

#pragma once
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

struct AudioClipData;

// Decodes clips on worker threads in the order they were added, so that a scene load does not wait
// for its sounds. A clip wanted before its turn by a loopback output is decoded by whoever wants it
// (see AudioClipData::Decode), never twice; a device starts it once it is done.
class DecodeQueue {
public:
    static DecodeQueue& Shared();
    // 0: no threads (a page): each clip is decoded where it is first needed, or by DecodeOneHere.
    explicit DecodeQueue(unsigned workers);
    ~DecodeQueue();  // finishes the clip under way, drops the rest
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    void Add(std::shared_ptr<const AudioClipData> clip);
    // False without workers: a clip added waits for DecodeOneHere or for whoever needs it first.
    bool HasWorkers() const { return _workers > 0; }
    // Without workers: decodes the oldest clip added that is not decoded yet, here and now; true when
    // there was one. With workers it does nothing.
    bool DecodeOneHere();

private:
    void Work();

    const unsigned _workers;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<const AudioClipData>> _queue;
    std::vector<std::thread> _threads;  // started at the first Add
    bool _stop = false;
};

}  // namespace engine

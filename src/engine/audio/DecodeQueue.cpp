#include "engine/audio/DecodeQueue.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

DecodeQueue& DecodeQueue::Shared() {
    // A few threads: the clips of one scene are done in about the time of the longest, and the
    // pictures of the first frame are rasterised meanwhile on the other cores. A build without
    // threads (the web page's) says 1: each clip is decoded where it is first needed.
    const unsigned cores = std::thread::hardware_concurrency();
    static DecodeQueue queue(cores > 1 ? std::clamp(cores / 2, 1u, 4u) : 0u);
    return queue;
}

DecodeQueue::DecodeQueue(unsigned workers) : _workers(workers) {}

DecodeQueue::~DecodeQueue() {
    {
        std::lock_guard lock(_mutex);
        _stop = true;
        _queue.clear();
    }
    _wake.notify_all();
    for (std::thread& t : _threads) t.join();
}

void DecodeQueue::Add(std::shared_ptr<const AudioClipData> clip) {
    if (_workers == 0) {
        _queue.push_back(std::move(clip));  // no thread to share it with
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(clip));
        if (_threads.size() < _workers) _threads.emplace_back([this] { Work(); });
    }
    _wake.notify_one();
}

bool DecodeQueue::DecodeOneHere() {
    if (_workers > 0) return false;
    while (!_queue.empty()) {
        const std::shared_ptr<const AudioClipData> clip = std::move(_queue.front());
        _queue.pop_front();
        if (clip->Decoded()) continue;  // needed before its turn
        clip->Decode();
        return true;
    }
    return false;
}

void DecodeQueue::Work() {
    for (;;) {
        std::shared_ptr<const AudioClipData> clip;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) return;
            clip = std::move(_queue.front());
            _queue.pop_front();
        }
        clip->DecodeSamples();
    }
}

}  // namespace engine

// One thread of its own that runs posted work in the order it was posted. The
// poster never waits for it: Post returns at once, and Ask waits for an answer only
// up to a bound. Work that is stuck for good (a library call that never returns)
// holds up the work behind it but never the poster; once `capacity` items wait,
// further work is dropped (destroyed on the poster's thread without running).
// The thread is detached: the process never waits for it at exit, and an object
// of this class must live until then (it is meant to be made once and kept).
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class CSerialWorker {
public:
    explicit CSerialWorker(size_t capacity);
    CSerialWorker(const CSerialWorker&) = delete;
    CSerialWorker& operator=(const CSerialWorker&) = delete;

    // Queues work behind everything posted before. False when it was dropped.
    bool Post(std::function<void()> work);

    // Runs work on the thread and waits up to `bound` for its answer. False when
    // no answer came in time (or the work was dropped); `abandon` then runs on the
    // thread with the late answer, when it comes, to undo what it made.
    template <class T>
    bool Ask(std::function<T()> work, std::chrono::milliseconds bound, T* answer,
             std::function<void(T&)> abandon = nullptr);

    // True while called from the worker thread itself.
    bool OnWorker() const;

private:
    struct SShared {
        std::mutex lock;
        std::condition_variable wake;
        std::deque<std::function<void()>> queue;
        size_t capacity = 0;
    };
    std::shared_ptr<SShared> shared;
};

template <class T>
bool CSerialWorker::Ask(std::function<T()> work, std::chrono::milliseconds bound, T* answer,
                        std::function<void(T&)> abandon) {
    struct SReply {
        std::mutex lock;
        std::condition_variable done;
        bool ready = false;
        bool abandoned = false;
        T value{};
    };
    auto reply = std::make_shared<SReply>();
    bool posted = Post([reply, work, abandon] {
        T value = work();
        std::unique_lock<std::mutex> hold(reply->lock);
        if (reply->abandoned) {
            hold.unlock();
            if (abandon) abandon(value);
            return;
        }
        reply->value = std::move(value);
        reply->ready = true;
        reply->done.notify_all();
    });
    if (!posted) return false;
    std::unique_lock<std::mutex> hold(reply->lock);
    if (!reply->done.wait_for(hold, bound, [&] { return reply->ready; })) {
        reply->abandoned = true;
        return false;
    }
    *answer = std::move(reply->value);
    return true;
}

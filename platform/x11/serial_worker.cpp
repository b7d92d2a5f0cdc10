#include "platform/x11/serial_worker.h"

#include <thread>
#include <utility>

namespace {
// The queue whose thread this is (none on other threads).
thread_local const void* CurrentQueue = nullptr;
}  // namespace

CSerialWorker::CSerialWorker(size_t capacity) : shared(std::make_shared<SShared>()) {
    shared->capacity = capacity;
    // The thread holds the queue too, so it outlives this object if it must.
    std::shared_ptr<SShared> queue = shared;
    std::thread([queue] {
        CurrentQueue = queue.get();
        for (;;) {
            std::function<void()> work;
            {
                std::unique_lock<std::mutex> hold(queue->lock);
                queue->wake.wait(hold, [&] { return !queue->queue.empty(); });
                work = std::move(queue->queue.front());
                queue->queue.pop_front();
            }
            work();
            work = nullptr;  // what the work held goes on this thread as well
        }
    }).detach();
}

bool CSerialWorker::Post(std::function<void()> work) {
    {
        std::lock_guard<std::mutex> hold(shared->lock);
        if (shared->queue.size() < shared->capacity) {
            shared->queue.push_back(std::move(work));
            shared->wake.notify_one();
            return true;
        }
    }
    return false;  // the dropped work is destroyed here, outside the lock
}

bool CSerialWorker::OnWorker() const { return CurrentQueue == shared.get(); }

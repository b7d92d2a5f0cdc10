// The thread the Linux audio back end runs its library calls on: order, a call that
// never returns holding up nobody but the work behind it, the bounded answer, and
// what happens to work once the queue is full.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/x11/serial_worker.h"

namespace {
using std::chrono::milliseconds;

// Work that blocks the worker until Open() is called; the test always opens it.
struct SGate {
    std::promise<void> opened;
    std::shared_future<void> wait = opened.get_future().share();
    void Open() { opened.set_value(); }
};

// Waits (up to a minute) until everything posted so far has run; a full queue is
// given time to make room.
bool Drain(CSerialWorker& worker) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int answer = 0;
    while (!worker.Ask<int>([] { return 1; }, milliseconds(100), &answer))
        if (std::chrono::steady_clock::now() > giveUp) return false;
    return answer == 1;
}

TEST(SerialWorker, RunsWorkInPostedOrderOnItsOwnThread) {
    CSerialWorker worker(100);
    std::mutex lock;
    std::vector<int> order;
    std::atomic<bool> onWorker{true};
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> otherThread{true};
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(worker.Post([&, i] {
            std::lock_guard<std::mutex> hold(lock);
            order.push_back(i);
            if (!worker.OnWorker()) onWorker = false;
            if (std::this_thread::get_id() == caller) otherThread = false;
        }));
    ASSERT_TRUE(Drain(worker));
    std::vector<int> expected;
    for (int i = 0; i < 20; ++i) expected.push_back(i);
    EXPECT_EQ(order, expected);
    EXPECT_TRUE(onWorker);
    EXPECT_TRUE(otherThread);
    EXPECT_FALSE(worker.OnWorker());
}

TEST(SerialWorker, AskGivesTheAnswer) {
    CSerialWorker worker(10);
    int answer = 0;
    ASSERT_TRUE(worker.Ask<int>([] { return 42; }, milliseconds(60000), &answer));
    EXPECT_EQ(answer, 42);
}

// A library call that does not return: the poster goes on, the answer it asks for
// is given up after the bound, and the late answer is handed to the undo step.
TEST(SerialWorker, StuckWorkHoldsUpOnlyTheWorkBehindIt) {
    CSerialWorker worker(10);
    SGate gate;
    std::atomic<bool> afterRan{false};
    ASSERT_TRUE(worker.Post([w = gate.wait] { w.wait(); }));
    ASSERT_TRUE(worker.Post([&] { afterRan = true; }));
    int answer = 0;
    std::promise<int> undone;
    std::future<int> undoneAnswer = undone.get_future();
    EXPECT_FALSE(worker.Ask<int>([] { return 7; }, milliseconds(50), &answer,
                                 [&undone](int& late) { undone.set_value(late); }));
    EXPECT_EQ(answer, 0);
    EXPECT_FALSE(afterRan);
    gate.Open();
    ASSERT_EQ(undoneAnswer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    EXPECT_EQ(undoneAnswer.get(), 7);
    ASSERT_TRUE(Drain(worker));
    EXPECT_TRUE(afterRan);
}

// Once `capacity` items wait behind stuck work, more work is dropped: it never runs
// and what it holds is let go at once, on the poster's thread.
TEST(SerialWorker, FullQueueDropsWorkAndReleasesWhatItHolds) {
    const size_t capacity = 4;
    CSerialWorker worker(capacity);
    SGate gate;
    std::promise<void> started;
    ASSERT_TRUE(worker.Post([w = gate.wait, &started] {
        started.set_value();
        w.wait();
    }));
    started.get_future().wait();  // the blocker is running, not waiting in the queue
    std::atomic<int> ran{0};
    for (size_t i = 0; i < capacity; ++i) ASSERT_TRUE(worker.Post([&] { ++ran; }));

    auto held = std::make_shared<int>(5);
    std::weak_ptr<int> watch = held;
    bool droppedRan = false;
    EXPECT_FALSE(worker.Post([h = std::move(held), &droppedRan] { droppedRan = true; }));
    EXPECT_TRUE(watch.expired());
    int answer = 0;
    EXPECT_FALSE(worker.Ask<int>([] { return 1; }, milliseconds(60000), &answer));

    gate.Open();
    ASSERT_TRUE(Drain(worker));
    EXPECT_EQ(ran.load(), static_cast<int>(capacity));
    EXPECT_FALSE(droppedRan);
}

// What work holds is let go on the worker once it has run, not on the poster.
TEST(SerialWorker, WorkIsDestroyedOnTheWorker) {
    CSerialWorker worker(10);
    struct SNotes {
        std::atomic<bool> onWorker{false};
    };
    auto notes = std::make_shared<SNotes>();
    struct SWatch {
        CSerialWorker* worker;
        std::shared_ptr<SNotes> notes;
        ~SWatch() {
            if (worker) notes->onWorker = worker->OnWorker();
        }
    };
    auto watch = std::make_shared<SWatch>(SWatch{&worker, notes});
    ASSERT_TRUE(worker.Post([w = std::move(watch)] {}));
    ASSERT_TRUE(Drain(worker));
    EXPECT_TRUE(notes->onWorker);
}
}  // namespace

// The run's teardown list (x11_teardown.cpp).
#pragma once
#include <csignal>
#include <functional>
#include <vector>

// The global effects of a run (a saver window on screen or in a borrowed window, a
// switched display mode), each listed with the action that undoes it. The run's own
// teardown undoes them one by one; whatever is still listed at the end is undone
// newest first. While anything is listed a termination signal only ends the frame
// loop, so the teardown can run; otherwise the signal ends the process at once.
class CX11Teardown {
public:
    // Lists an effect; the number names it for Undo (never 0).
    unsigned Push(std::function<void()> undo);
    // Runs the action of that effect now and takes it off the list; nothing when it
    // is no longer listed.
    void Undo(unsigned entry);
    // Every action still listed, newest first.
    void UndoAll();
    // Safe in a signal handler.
    bool Pending() const { return listed != 0; }

private:
    struct SEntry {
        unsigned id;
        std::function<void()> undo;
    };
    std::vector<SEntry> entries;
    unsigned lastId = 0;
    volatile sig_atomic_t listed = 0;
};
CX11Teardown& X11Teardown();

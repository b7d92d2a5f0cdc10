// The list of a run's global effects and the actions that undo them.
#include "platform/x11/x11_teardown.h"

unsigned CX11Teardown::Push(std::function<void()> undo) {
    if (++lastId == 0) ++lastId;
    entries.push_back({lastId, std::move(undo)});
    listed = 1;
    return lastId;
}

void CX11Teardown::Undo(unsigned entry) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id != entry) continue;
        std::function<void()> undo = std::move(it->undo);
        entries.erase(it);
        // Still listed while it runs: a signal meanwhile must not end the process.
        if (undo) undo();
        listed = entries.empty() ? 0 : 1;
        return;
    }
}

void CX11Teardown::UndoAll() {
    while (!entries.empty()) Undo(entries.back().id);
}

namespace {
// Made before main, so the termination handler never starts its construction.
CX11Teardown teardown;
}  // namespace

CX11Teardown& X11Teardown() { return teardown; }

// The one settings record. It lives down here because the renderer and the
// dialog read it; loading and saving it is the application's (app/settings_store).
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

struct SSettings {
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t desktop;
    int32_t sounds;
    int32_t fps;
    int32_t demon;
    int32_t cameraTime;
    std::string path;
};

extern SSettings Settings;

// The eight integer fields to their defaults; path is left alone.
void SetDefaultSettings();

// 1 at start; the saver and preview loops run while it is non-zero. On Linux a
// termination signal's handler clears it, so it is a lock-free atomic: safe to
// write from a handler, and read by the loop without being cached in a register.
extern std::atomic<int32_t> KeepRunning;
static_assert(std::atomic<int32_t>::is_always_lock_free, "KeepRunning must be writable from a signal handler");

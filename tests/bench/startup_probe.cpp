// A probe preloaded into the real Linux program by tests/bench/linux_startup.sh, for
// benchmarks only. The program's first buffer swap shows the "LOADING..." frame and
// its second the first animated frame; the probe writes, as one JSON line to the file
// named by ZENTHOR_PROBE_OUT, the milliseconds from ZENTHOR_PROBE_T0 (CLOCK_REALTIME
// in nanoseconds, taken by the script just before it started the program) to each of
// them on screen and, after ZENTHOR_PROBE_FRAMES swaps (300 unless set), the peak
// resident memory. Then it ends the run with SIGTERM, as a screen-saver daemon would.
#include <GL/glx.h>
#include <dlfcn.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {
typedef void (*SwapFn)(Display*, GLXDrawable);
typedef void (*FinishFn)();

double MsSince(long long t0) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return (now.tv_sec * 1000000000LL + now.tv_nsec - t0) / 1e6;
}

long long EnvNumber(const char* name, long long fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoll(text) : fallback;
}

int swaps = 0;
double loading = 0, first = 0;
}  // namespace

extern "C" __attribute__((visibility("default"))) void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static SwapFn swap = reinterpret_cast<SwapFn>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    static FinishFn finish = reinterpret_cast<FinishFn>(dlsym(RTLD_NEXT, "glFinish"));
    static const long long t0 = EnvNumber("ZENTHOR_PROBE_T0", 0);
    static const long long frames = EnvNumber("ZENTHOR_PROBE_FRAMES", 300);
    if (!swap) return;
    swap(display, drawable);
    ++swaps;
    if (swaps <= 2) {
        if (finish) finish();
        (swaps == 1 ? loading : first) = MsSince(t0);
    }
    if (swaps != frames) return;
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    if (const char* out = std::getenv("ZENTHOR_PROBE_OUT")) {
        if (FILE* f = std::fopen(out, "a")) {
            std::fprintf(f, "{\"loading_ms\": %.1f, \"first_frame_ms\": %.1f, \"peak_rss_mb\": %.1f, \"frames\": %d}\n",
                         loading, first, usage.ru_maxrss / 1024.0, swaps);
            std::fclose(f);
        }
    }
    kill(getpid(), SIGTERM);
}

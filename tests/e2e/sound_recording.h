// The analysis behind sound_recording_check: a recording (a WAV written by an
// audio device) against the pack's background loop. The loop sounds at its level
// (0.3) from the first sound on, centred, and at least one ambient sound rises
// above it somewhere. The loop repeats exactly every loop length, so each 0.1 s
// window is compared with the windows one or more loop lengths away: extra energy
// there is a sound on top.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace sound_recording {

enum EVerdict {
    kPassed = 0,
    kFailed = 1,
    // Nothing on top yet, or under two loop lengths: a longer recording may bring it.
    kNotYet = 3,
};

constexpr double WINDOW = 0.1;      // seconds
constexpr double LOOP_LEVEL = 0.3;  // the saver run's request
constexpr double RISE = 1.6;        // energy ratio that counts as a sound on top
constexpr int RISE_WINDOWS = 2;     // ... held for this many windows

inline uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct SRecording {
    uint32_t rate = 0;
    int channels = 0;
    std::vector<std::vector<float>> samples;  // per channel
};

// Any PCM or float WAV; the data runs to the end of the file when a writer that
// was stopped early left its size field stale.
inline bool ParseRecording(const std::vector<uint8_t>& f, SRecording& out, std::string& why) {
    if (f.size() < 12 || std::memcmp(&f[0], "RIFF", 4) || std::memcmp(&f[8], "WAVE", 4)) {
        why = "not a RIFF/WAVE file";
        return false;
    }
    size_t at = 12;
    int tag = 0, bits = 0;
    while (at + 8 <= f.size()) {
        uint32_t size = U32(&f[at + 4]);
        const uint8_t* body = &f[at + 8];
        size_t left = f.size() - (at + 8);
        if (!std::memcmp(&f[at], "fmt ", 4)) {
            if (size < 16 || left < 16) break;
            tag = U16(body);
            out.channels = U16(body + 2);
            out.rate = U32(body + 4);
            bits = U16(body + 14);
            if (tag == 0xFFFE && size >= 26 && left >= 26) tag = U16(body + 24);
        } else if (!std::memcmp(&f[at], "data", 4)) {
            size_t bytes = (size == 0 || size > left) ? left : size;
            int step = bits / 8;
            if (out.channels <= 0 || step <= 0 || out.rate == 0) break;
            size_t frames = bytes / (step * out.channels);
            out.samples.assign(out.channels, std::vector<float>(frames));
            for (size_t i = 0; i < frames; ++i) {
                for (int c = 0; c < out.channels; ++c) {
                    const uint8_t* p = body + (i * out.channels + c) * step;
                    float v = 0;
                    if (tag == 3 && bits == 32) {
                        std::memcpy(&v, p, 4);
                    } else if (tag == 1 && bits == 16) {
                        v = static_cast<int16_t>(U16(p)) / 32768.0f;
                    } else if (tag == 1 && bits == 8) {
                        v = (p[0] - 128) / 128.0f;
                    } else if (tag == 1 && bits == 32) {
                        v = static_cast<int32_t>(U32(p)) / 2147483648.0f;
                    } else {
                        why = "unsupported sample format";
                        return false;
                    }
                    out.samples[c][i] = v;
                }
            }
            return true;
        }
        at += 8 + size + (size & 1);
    }
    why = "no fmt and data chunks";
    return false;
}

inline std::vector<double> WindowRms(const std::vector<float>& s, uint32_t rate) {
    size_t n = static_cast<size_t>(rate * WINDOW);
    std::vector<double> out;
    if (n == 0) return out;
    for (size_t a = 0; a + n <= s.size(); a += n) {
        double e = 0;
        for (size_t i = a; i < a + n; ++i) e += double(s[i]) * s[i];
        out.push_back(std::sqrt(e / n));
    }
    return out;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The quietest run of `length` windows (cyclic for the loop itself).
inline double QuietestBlock(const std::vector<double>& rms, size_t length, bool cyclic) {
    double best = 1e9;
    size_t last = cyclic ? rms.size() : (rms.size() >= length ? rms.size() - length + 1 : 0);
    for (size_t a = 0; a < last; ++a) {
        double e = 0;
        for (size_t k = 0; k < length; ++k) {
            double r = rms[(a + k) % rms.size()];
            e += r * r;
        }
        best = std::min(best, std::sqrt(e / length));
    }
    return best;
}

// The lower quartile: robust against a sound on top in most cycles and against
// a short gap in one of them; the quietest value when there are few.
inline double LowQuartile(std::vector<double> v) {
    if (v.empty()) return 1e9;
    size_t k = v.size() / 4;
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[k];
}

inline double Quietest(const std::vector<double>& v) {
    return v.empty() ? 1e9 : *std::min_element(v.begin(), v.end());
}

// The loop's own level: for each phase of the loop, a low value among that
// phase's windows across the recorded cycles (sounds on top only add energy);
// then the median over the phases.
template <typename Floor>
double PhaseFloorMedian(const std::vector<double>& rms, size_t period, Floor floorOf) {
    std::vector<double> floors;
    for (size_t p = 0; p < period && p < rms.size(); ++p) {
        std::vector<double> same;
        for (size_t j = p; j < rms.size(); j += period) same.push_back(rms[j]);
        floors.push_back(floorOf(same));
    }
    return Median(floors);
}

inline void Say(std::string* report, const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    if (report) *report += line;
}

// The loop as the pack holds it (mono, -1..1) against what was recorded.
inline EVerdict CheckRecording(const std::vector<float>& loopSamples, uint32_t loopRate, const SRecording& rec,
                               std::string* report) {
    std::vector<double> loopRms = WindowRms(loopSamples, loopRate);
    if (loopRms.empty() || rec.rate == 0 || rec.samples.empty()) {
        Say(report, "FAIL: nothing to compare (no loop or no recorded channel)\n");
        return kFailed;
    }
    double loopSeconds = double(loopSamples.size()) / loopRate;
    double expected = Median(loopRms) * LOOP_LEVEL;
    double quietRatio = QuietestBlock(loopRms, 10, true) / Median(loopRms);

    // Channel levels; the loop is centred, so each channel carries it at full level.
    std::vector<std::vector<double>> rms;
    for (const auto& ch : rec.samples) rms.push_back(WindowRms(ch, rec.rate));
    size_t windows = rms[0].size();
    std::vector<double> mean(windows, 0.0);
    for (size_t i = 0; i < windows; ++i) {
        for (const auto& ch : rms) mean[i] += ch[i] / rms.size();
    }
    Say(report, "recording: %u Hz, %d channels, %.1f s\n", rec.rate, rec.channels, windows * WINDOW);

    size_t first = 0;
    while (first < windows && mean[first] < expected * 0.1) ++first;
    if (first == windows) {
        Say(report, "FAIL: the recording is silent\n");
        return kFailed;
    }
    int failures = 0;
    std::vector<double> played(mean.begin() + first, mean.end());
    // The last window may be cut by the program ending.
    if (played.size() > 2) played.pop_back();
    size_t period = static_cast<size_t>(std::lround(loopSeconds / WINDOW));
    if (period == 0) period = 1;
    // The quartile rather than the quietest: one short gap in one cycle does not
    // pull the level down.
    double floorMedian = PhaseFloorMedian(played, period, LowQuartile);
    // The opening seconds against the loop's own opening: it sounds from the start.
    size_t head = std::min<size_t>(20, played.size());
    double headMedian = Median(std::vector<double>(played.begin(), played.begin() + head));
    double expectedHead =
        Median(std::vector<double>(loopRms.begin(), loopRms.begin() + std::min<size_t>(20, loopRms.size()))) *
        LOOP_LEVEL;
    Say(report,
        "loop level: expected %.4f, heard %.4f; first 2 s expected %.4f, heard %.4f "
        "(first sound at %.1f s)\n",
        expected, floorMedian, expectedHead, headMedian, first * WINDOW);
    if (floorMedian < expected / 1.26 || floorMedian > expected * 1.26) {
        Say(report, "FAIL: the loop is not at its level (2 dB either way)\n");
        ++failures;
    }
    // The loop is centred: both channels carry it at the same level. Ambient
    // sounds are placed left or right and may sit on one side in most cycles of
    // a phase, so each channel's loop level is the quietest window of each phase;
    // a gap is in both channels alike and leaves the comparison alone.
    if (rms.size() == 2) {
        double left = PhaseFloorMedian(std::vector<double>(rms[0].begin() + first, rms[0].end()), period, Quietest);
        double right = PhaseFloorMedian(std::vector<double>(rms[1].begin() + first, rms[1].end()), period, Quietest);
        Say(report, "loop balance: left %.4f, right %.4f\n", left, right);
        if (left > right * 1.12 || right > left * 1.12) {
            Say(report, "FAIL: the loop is not centred\n");
            ++failures;
        }
    }
    if (headMedian < expectedHead / 2) {
        Say(report, "FAIL: the loop is not at its level from the start\n");
        ++failures;
    }
    double quietest = QuietestBlock(played, 10, false);
    if (quietest < expected * quietRatio * 0.5) {
        Say(report, "FAIL: the loop drops out: a 1 s block at %.4f\n", quietest);
        ++failures;
    }

    // Sounds on top: energy above that of the same loop phase in the other cycles.
    int events = 0;
    double firstEvent = -1;
    for (size_t c = 0; c < rms.size(); ++c) {
        const std::vector<double>& r = rms[c];
        int held = 0;
        for (size_t i = first; i + 1 < windows; ++i) {
            std::vector<double> others;
            for (size_t j = (i - first) % period + first; j + 1 < windows; j += period) {
                if (j != i) others.push_back(r[j]);
            }
            double floor = LowQuartile(others);
            bool above = floor < 1e9 && r[i] * r[i] > RISE * floor * floor;
            held = above ? held + 1 : 0;
            if (held == RISE_WINDOWS) {
                ++events;
                if (firstEvent < 0 || (i - 1) * WINDOW < firstEvent) firstEvent = (i - 1) * WINDOW;
            }
        }
    }
    if (failures) return kFailed;
    if (windows - first < 2 * period) {
        Say(report, "not yet: under two loop lengths recorded\n");
        return kNotYet;
    }
    if (events == 0) {
        Say(report, "not yet: no ambient sound above the loop\n");
        return kNotYet;
    }
    Say(report, "ambient: %d rises above the loop, the first at %.1f s\n", events, firstEvent);
    return kPassed;
}

}  // namespace sound_recording

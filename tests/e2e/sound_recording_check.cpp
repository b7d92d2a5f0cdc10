// Reads what a program played (a WAV written by the audio device) and checks it
// against the pack's background loop: the loop sounds at its level (0.3) from
// the first sound on, and at least one ambient sound rises above it somewhere.
//   sound_recording_check <pack file> <recording.wav>
// The loop repeats exactly every 8 s, so each 0.1 s window is compared with the
// windows one or more loop lengths away: extra energy there is a sound on top.
// Status: 0 passed, 1 failed, 2 bad arguments, 3 no sound on top (or under two
// loop lengths) so far, which a longer recording may still bring.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/pack.h"
#include "sound/sample.h"

namespace {

const double WINDOW = 0.1;       // seconds
const double LOOP_LEVEL = 0.3;   // the saver run's request
const double RISE = 1.6;         // energy ratio that counts as a sound on top
const int RISE_WINDOWS = 2;      // ... held for this many windows

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

struct SRecording {
    uint32_t rate = 0;
    int channels = 0;
    std::vector<std::vector<float>> samples;  // per channel
};

// Any PCM or float WAV; the data runs to the end of the file when a writer that
// was stopped early left its size field stale.
bool ParseRecording(const std::vector<uint8_t>& f, SRecording& out, std::string& why) {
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

std::vector<double> WindowRms(const std::vector<float>& s, uint32_t rate) {
    size_t n = static_cast<size_t>(rate * WINDOW);
    std::vector<double> out;
    for (size_t a = 0; a + n <= s.size(); a += n) {
        double e = 0;
        for (size_t i = a; i < a + n; ++i) e += double(s[i]) * s[i];
        out.push_back(std::sqrt(e / n));
    }
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// The quietest run of `length` windows, relative to the median (cyclic for the loop).
double QuietestBlock(const std::vector<double>& rms, size_t length, bool cyclic) {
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
double LowQuartile(std::vector<double> v) {
    if (v.empty()) return 1e9;
    size_t k = v.size() / 4;
    std::nth_element(v.begin(), v.begin() + k, v.end());
    return v[k];
}

double PhaseFloorMedian(const std::vector<double>& rms, size_t period) {
    std::vector<double> floors;
    for (size_t p = 0; p < period && p < rms.size(); ++p) {
        std::vector<double> same;
        for (size_t j = p; j < rms.size(); j += period) same.push_back(rms[j]);
        floors.push_back(LowQuartile(same));
    }
    return Median(floors);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <pack> <recording.wav>\n", argv[0]);
        return 2;
    }
    std::vector<uint8_t> packBytes = ReadFile(argv[1]);
    CPack pack;
    const uint8_t* entry = nullptr;
    uint32_t entrySize = 0;
    SWaveData loop;
    if (!pack.LoadImage(packBytes.data(), static_cast<uint32_t>(packBytes.size())) ||
        !pack.GetRecord("_loop.wav", &entry, &entrySize) || !loop.Parse(entry, entrySize) ||
        loop.bitsPerSample != 8 || loop.channels != 1) {
        std::fprintf(stderr, "FAIL: no 8-bit mono _loop.wav in %s\n", argv[1]);
        return 2;
    }
    std::vector<float> loopSamples(loop.data.size());
    for (size_t i = 0; i < loop.data.size(); ++i) loopSamples[i] = (loop.data[i] - 128) / 128.0f;
    std::vector<double> loopRms = WindowRms(loopSamples, static_cast<uint32_t>(loop.samplesPerSec));
    double loopSeconds = double(loop.data.size()) / loop.samplesPerSec;
    double expected = Median(loopRms) * LOOP_LEVEL;
    double quietRatio = QuietestBlock(loopRms, 10, true) / Median(loopRms);

    SRecording rec;
    std::string why;
    if (!ParseRecording(ReadFile(argv[2]), rec, why)) {
        std::printf("FAIL: recording %s: %s\n", argv[2], why.c_str());
        return 1;
    }
    // Channel levels; the loop is centred, so each channel carries it at full level.
    std::vector<std::vector<double>> rms;
    for (const auto& ch : rec.samples) rms.push_back(WindowRms(ch, rec.rate));
    size_t windows = rms.empty() ? 0 : rms[0].size();
    std::vector<double> mean(windows, 0.0);
    for (size_t i = 0; i < windows; ++i) {
        for (const auto& ch : rms) mean[i] += ch[i] / rms.size();
    }
    std::printf("recording: %u Hz, %d channels, %.1f s\n", rec.rate, rec.channels, windows * WINDOW);

    size_t first = 0;
    while (first < windows && mean[first] < expected * 0.1) ++first;
    if (first == windows) {
        std::printf("FAIL: the recording is silent\n");
        return 1;
    }
    int failures = 0;
    std::vector<double> played(mean.begin() + first, mean.end());
    // The last window may be cut by the program ending.
    if (played.size() > 2) played.pop_back();
    // Sounds on top only add energy, so the loop's own level in each phase is
    // among the quietest of that phase's windows across the recorded cycles.
    size_t period = static_cast<size_t>(std::lround(loopSeconds / WINDOW));
    double floorMedian = PhaseFloorMedian(played, period);
    // The opening seconds against the loop's own opening: it sounds from the start.
    size_t head = std::min<size_t>(20, played.size());
    double headMedian = Median(std::vector<double>(played.begin(), played.begin() + head));
    double expectedHead =
        Median(std::vector<double>(loopRms.begin(), loopRms.begin() + std::min<size_t>(20, loopRms.size()))) *
        LOOP_LEVEL;
    std::printf("loop level: expected %.4f, heard %.4f; first 2 s expected %.4f, heard %.4f "
                "(first sound at %.1f s)\n",
                expected, floorMedian, expectedHead, headMedian, first * WINDOW);
    if (floorMedian < expected / 1.26 || floorMedian > expected * 1.26) {
        std::printf("FAIL: the loop is not at its level (2 dB either way)\n");
        ++failures;
    }
    // The loop is centred: both channels carry it at the same level.
    if (rms.size() == 2) {
        double left = PhaseFloorMedian(std::vector<double>(rms[0].begin() + first, rms[0].end()), period);
        double right = PhaseFloorMedian(std::vector<double>(rms[1].begin() + first, rms[1].end()), period);
        std::printf("loop balance: left %.4f, right %.4f\n", left, right);
        if (left > right * 1.12 || right > left * 1.12) {
            std::printf("FAIL: the loop is not centred\n");
            ++failures;
        }
    }
    if (headMedian < expectedHead / 2) {
        std::printf("FAIL: the loop is not at its level from the start\n");
        ++failures;
    }
    double quietest = QuietestBlock(played, 10, false);
    if (quietest < expected * quietRatio * 0.5) {
        std::printf("FAIL: the loop drops out: a 1 s block at %.4f\n", quietest);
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
    if (failures) return 1;
    // Too short or nothing on top yet: the caller may record longer (status 3).
    if (windows - first < 2 * period) {
        std::printf("not yet: under two loop lengths recorded\n");
        return 3;
    }
    if (events == 0) {
        std::printf("not yet: no ambient sound above the loop\n");
        return 3;
    }
    std::printf("ambient: %d rises above the loop, the first at %.1f s\n", events, firstEvent);
    return 0;
}

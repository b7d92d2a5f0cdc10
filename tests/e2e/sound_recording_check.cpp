// Reads what a program played (a WAV written by the audio device) and checks it
// against the pack's background loop (see sound_recording.h).
//   sound_recording_check <pack file> <recording.wav>
// Status: 0 passed, 1 failed, 2 bad arguments, 3 no sound on top (or under two
// loop lengths) so far, which a longer recording may still bring.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "resources/pack.h"
#include "sound/sample.h"
#include "tests/e2e/sound_recording.h"

namespace {

std::vector<uint8_t> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

    sound_recording::SRecording rec;
    std::string why;
    if (!sound_recording::ParseRecording(ReadFile(argv[2]), rec, why)) {
        std::printf("FAIL: recording %s: %s\n", argv[2], why.c_str());
        return 1;
    }
    std::string report;
    sound_recording::EVerdict verdict = sound_recording::CheckRecording(
        loopSamples, static_cast<uint32_t>(loop.samplesPerSec), rec, &report);
    std::fputs(report.c_str(), stdout);
    return verdict;
}

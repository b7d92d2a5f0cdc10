// Any bytes as a WAV entry: parsed on an exact-size copy, then loaded into a
// sample on the recording device, which checks the copied audio.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "resources/pack.h"
#include "sound/sample.h"
#include "sound/sound_api.h"
#include "sound/sound_system.h"
#include "tests/unit/sound_fake_audio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> entry(data, data + size);
    SWaveData wave;
    if (wave.Parse(entry.data(), static_cast<uint32_t>(entry.size()))) {
        // What was taken must be what the header promised, from inside the entry.
        if (wave.data.size() + WAVE_HEADER_SIZE > size || wave.bitsPerSample < 8 || wave.channels < 1) {
            std::abort();
        }
        if (!wave.data.empty() &&
            std::memcmp(wave.data.data(), entry.data() + WAVE_HEADER_SIZE, wave.data.size()) != 0) {
            std::abort();
        }
    }

    static CFakeAudio fake;
    fake.calls.clear();
    fake.buffers.clear();
    SetAudioDeviceFactory(&fake);
    GetGlobalPack().Clear();
    GetGlobalPack().AddRecord("_f.wav", entry.data(), static_cast<uint32_t>(entry.size()));
    StartSound(1);
    const SVector3 zero = {0, 0, 0};
    PlaySample("_f.wav", 1, 1, PLAY_LOOP, 0.5f, 0.0f, 1.0f, &zero, &zero);
    ShutdownSound();
    GetGlobalPack().Clear();
    return 0;
}

// One sound in an audio buffer, the WAV reader that fills it, the unit
// conversions and the per-name cache of master samples.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/holders.h"
#include "platform/audio_device.h"

class CSoundSystem;

constexpr uint32_t WAVE_HEADER_SIZE = 44;

struct SWaveData {
    int ReadFromPack(const char* name);
    int Parse(const uint8_t* bytes, uint32_t size);

    std::vector<uint8_t> data;
    int32_t channels = 0;
    int32_t samplesPerSec = 0;
    int32_t bitsPerSample = 0;
    int32_t sampleCount = 0;  // all channels together
};

// A linear 0..1 level to hundredths of a decibel (-10000 .. 0).
int LinearToDSVolume(float level);
// -1 .. +1 to pan units: the far channel's attenuation, never a full cut.
int PanToDSPan(float pan);

class CSample {
public:
    CSample() = default;
    CSample(const CSample&) = delete;
    CSample& operator=(const CSample&) = delete;
    ~CSample();

    // Fills this empty sample as a master from the named pack entry.
    int Load(const char* name, CSoundSystem* owner);
    // A playing copy sharing this master's audio, stored in target.
    int Duplicate(CSmartPtr<CSample>& target);
    int Play(int loop);
    int Stop();
    int IsPlaying();
    int SetVolume(float level);
    int SetPan(float pan);
    int SetFrequency(float factor);

    std::string name;
    CAudioBuffer* buffer = nullptr;  // owned
    CSoundSystem* system = nullptr;  // not owned
    uint32_t baseFrequency = 0;
};

// Names compare without regard to ASCII letter case, like pack lookups.
int SoundNameBucket(const char* name);
bool SoundNamesEqual(const char* a, const char* b);

template <class T>
class CCache {
public:
    struct CCacheElement {
        std::string name;
        std::unique_ptr<T> sample;
    };

    CCache() : buckets(256) {}
    CCache(const CCache&) = delete;
    CCache& operator=(const CCache&) = delete;
    virtual ~CCache() { Clear(); }

    T* Find(const char* name) const {
        for (const CCacheElement& e : buckets[SoundNameBucket(name)]) {
            if (SoundNamesEqual(e.name.c_str(), name)) return e.sample.get();
        }
        return nullptr;
    }
    // Takes ownership of sample on success; 0 (and nothing taken) when the name is present.
    int Insert(const char* name, T* sample) {
        std::vector<CCacheElement>& bucket = buckets[SoundNameBucket(name)];
        for (const CCacheElement& e : bucket) {
            if (SoundNamesEqual(e.name.c_str(), name)) return 0;
        }
        bucket.push_back(CCacheElement{name, std::unique_ptr<T>(sample)});
        return 1;
    }
    void Clear() {
        for (std::vector<CCacheElement>& bucket : buckets) bucket.clear();
    }

    std::vector<std::vector<CCacheElement>> buckets;
};

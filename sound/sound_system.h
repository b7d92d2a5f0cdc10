// The 32-voice sound system with its software positional model. One per
// process, reached through the free functions of sound/sound_api.h.
#pragma once
#include <cstdint>

#include "base/holders.h"
#include "base/vector3.h"
#include "platform/audio_device.h"
#include "platform/handles.h"
#include "sound/sample.h"

constexpr int SOUND_VOICE_COUNT = 32;
constexpr float SOUND_SPEED = 20.0f;  // world units per second

struct SVoice {
    int32_t ownerId = 0;
    int32_t instanceId = 0;  // -1: never taken over by another sound
    int32_t flags = 0;
    float volume = 0.0f;
    float pan = 0.0f;
    float frequencyFactor = 1.0f;
    SVector3 position = {0.0f, 0.0f, 0.0f};
    SVector3 velocity = {0.0f, 0.0f, 0.0f};
    CSmartPtr<CSample> sample;
};

class CSoundSystem {
public:
    CSoundSystem();
    CSoundSystem(const CSoundSystem&) = delete;
    CSoundSystem& operator=(const CSoundSystem&) = delete;
    ~CSoundSystem();

    int Init(WindowHandle window);
    int IsEnabled() const { return enabled; }
    int SetListener(const SVector3* position, const SVector3* front, const SVector3* top,
                    float maxDist, float speed);
    int SetMasterVolume(float volume);
    int Update();
    int Play(const char* name, int ownerId, int instanceId, int flags, float volume, float pan,
             float frequencyFactor, const SVector3* position, const SVector3* velocity);
    int UpdateVoice(SVoice& voice);
    int LoadVoiceSample(const char* name, CSmartPtr<CSample>& target);

    SVector3 listenerPosition;
    SVector3 listenerRight;
    float soundSpeed;
    float maxDistance;
    float masterVolume;
    int32_t enabled;
    CAudioDevice* directSound;  // owned
    SVoice voices[SOUND_VOICE_COUNT];
    CCache<CSample> cache;

private:
    float EffectiveVolume(const SVector3& position, float volume) const;
};

// The global system, empty until StartSound; for the tests and the saver runs' checks.
CSmartPtr<CSoundSystem>& GetSoundSystem();

/*
 * Mixes sounds over a fixed set of voices, computing distance, pan and Doppler shift in software.
 * PlaySample reaches CSoundSystem::Play, which picks a voice, gives it a duplicate of a cached
 * master and applies its settings through UpdateVoice. Later UpdateSound calls reapply them to the
 * voices still playing, using the current listener and master volume. StartSound has to succeed
 * before anything can be heard.
 */
#include "sound/sound_system.h"

#include <cmath>

#include "sound/sound_api.h"

namespace {

float Dot(const SVector3& a, const SVector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

float Length(const SVector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

CSoundSystem::CSoundSystem()
    : listenerPosition{0.0f, 0.0f, 0.0f},
      listenerRight{1.0f, 0.0f, 0.0f},
      soundSpeed(SOUND_SPEED),
      maxDistance(1.0f),
      masterVolume(1.0f),
      enabled(0),
      directSound(nullptr) {
    cache.Clear();
    const SVector3 origin = {0.0f, 0.0f, 0.0f};
    const SVector3 front = {0.0f, 1.0f, 0.0f};
    const SVector3 top = {0.0f, 0.0f, 1.0f};
    // The cross product of front (0, 1, 0) and top (0, 0, 1) is (1, 0, 0), the same right vector
    // as in the initialiser list.
    SetListener(&origin, &front, &top, 1.0f, SOUND_SPEED);
}

CSoundSystem::~CSoundSystem() {
    // Masters first, then the voices' copies, then the device they came from.
    cache.Clear();
    // Each sample deletes a device buffer. Left to member destruction, that would happen after
    // this body, when the device is already gone.
    for (SVoice& voice : voices) voice.sample.Reset();
    delete directSound;
    directSound = nullptr;
}

int CSoundSystem::Init(WindowHandle window) {
    // A second start keeps the device it has: its buffers depend on it.
    if (directSound == nullptr) {
        CAudioDevice* device = nullptr;
        if (!GetAudioDeviceFactory().CreateDevice(&device) || device == nullptr) return 0;
        directSound = device;
    }
    // On failure the device is kept, so a later StartSound retries from this step.
    if (!directSound->SetCooperativeLevel(window)) return 0;
    enabled = 1;
    return 1;
}

int CSoundSystem::SetListener(const SVector3* position, const SVector3* front, const SVector3* top,
                              float maxDist, float speed) {
    listenerPosition = *position;
    Cross(*front, *top, listenerRight);
    // Speed and range are both divisors later, so zero, negative or NaN values become a tiny
    // positive number. Playing voices follow the new listener at the next Update.
    soundSpeed = speed > 0.0f ? speed : 1e-10f;
    maxDistance = maxDist > 0.0f ? maxDist : 1e-10f;
    Normalize(listenerRight);
    return 1;
}

int CSoundSystem::SetMasterVolume(float volume) {
    if (volume < 0.0f) volume = 0.0f;
    if (volume > 1.0f) volume = 1.0f;
    masterVolume = volume;
    // Applies the change to playing voices at once instead of waiting for the next frame.
    Update();
    return 1;
}

// Linear falloff: volume 0.8 at distance 25 with range 100 gives 0.6. It reaches zero at the range
// and is negative beyond it for a positive volume. The master volume is left out, so muting does
// not affect which voice Play picks.
float CSoundSystem::EffectiveVolume(const SVector3& position, float volume) const {
    SVector3 offset;
    Subtract(position, listenerPosition, offset);
    return volume * (1.0f - Length(offset) / maxDistance);
}

int CSoundSystem::Update() {
    if (!enabled) return 0;
    for (SVoice& voice : voices) {
        if (voice.sample.IsEmpty() || !voice.sample->IsPlaying()) continue;
        UpdateVoice(voice);
        // Tests the voice's own volume, not the attenuated one: a voice that is merely out of
        // range plays on silently and can be heard again when the listener comes closer.
        if (!(voice.volume > 0.0f)) voice.sample->Stop();
    }
    return 1;
}

int CSoundSystem::Play(const char* name, int ownerId, int instanceId, int flags, float volume,
                       float pan, float frequencyFactor, const SVector3* position,
                       const SVector3* velocity) {
    if (!enabled) return 0;
    float e = (flags & PLAY_POSITIONAL) ? EffectiveVolume(*position, volume) : volume;
    // Inaudible: nothing to do, and that is not a failure.
    if (!(e > 0.0f)) return 1;

    int chosen = -1;
    int best = -1;
    float bestVolume = e;
    for (int i = 0; i < SOUND_VOICE_COUNT; ++i) {
        SVoice& voice = voices[i];
        // The scan stops at the first voice that has the same owner and instance or is not
        // playing, whichever index comes first.
        if ((voice.ownerId == ownerId && voice.instanceId == instanceId) || voice.sample.IsEmpty() ||
            !voice.sample->IsPlaying()) {
            chosen = i;
            break;
        }
        float ei = (voice.flags & PLAY_POSITIONAL) ? EffectiveVolume(voice.position, voice.volume)
                                                   : voice.volume;
        // Otherwise the quietest voice strictly below the new sound is taken: a new 0.5 replaces
        // 0.2 rather than 0.3, and never another 0.5. With no such voice the call returns 0.
        if (voice.instanceId != -1 && ei < bestVolume) {
            best = i;
            bestVolume = ei;
        }
    }
    if (chosen < 0) chosen = best;
    if (chosen < 0) return 0;

    SVoice& voice = voices[chosen];
    // Both vectors are copied whatever the flags, so callers must pass valid pointers even for
    // unpositioned sounds.
    voice.position = *position;
    voice.velocity = *velocity;
    voice.ownerId = ownerId;
    voice.flags = flags;
    voice.volume = volume;
    voice.instanceId = instanceId;
    voice.pan = pan;
    voice.frequencyFactor = frequencyFactor;

    bool fresh = false;
    if (voice.sample.IsEmpty() || !SoundNamesEqual(voice.sample->name.c_str(), name)) {
        if (!LoadVoiceSample(name, voice.sample)) {
            // The voice already carries the new sound's owner and settings, so its old sample must
            // not go on playing under them.
            if (!voice.sample.IsEmpty()) voice.sample->Stop();
            return 0;
        }
        fresh = true;
    }
    UpdateVoice(voice);
    // A voice still playing the same name is not rewound; only its settings change, and a
    // different PLAY_LOOP flag waits until the next start. Settings are applied first so that a
    // sound starts at the right level.
    if (fresh || !voice.sample->IsPlaying()) voice.sample->Play(flags & PLAY_LOOP);
    return 1;
}

int CSoundSystem::UpdateVoice(SVoice& voice) {
    float level = voice.volume;
    float pan = voice.pan;
    float frequency = voice.frequencyFactor;
    if (voice.flags & PLAY_POSITIONAL) {
        SVector3 offset;
        Subtract(voice.position, listenerPosition, offset);
        float distance = Length(offset);
        level = (maxDistance - distance) * voice.volume / maxDistance;
        // The Doppler product needs the direction, centred or not; only the pan is skipped.
        Normalize(offset);
        // Offset now has unit length, so the product is the cosine of the angle to the right
        // vector: 1 fully right, 0 straight ahead.
        pan = (voice.flags & PLAY_CENTRED) ? 0.0f : Dot(listenerRight, offset);
        float radial = Dot(voice.velocity, offset);
        // Offset points away from the listener, so a receding source drops in pitch: at speed 20,
        // receding at 5 gives 0.75 and approaching at 5 gives 1.25. The listener's own movement is
        // not counted.
        float ratio = 1.0f - radial / soundSpeed;
        if (ratio < 0.5f) ratio = 0.5f;
        if (ratio > 2.0f) ratio = 2.0f;
        frequency = ratio * voice.frequencyFactor;
    }
    if (voice.sample.IsEmpty()) return 1;
    // A level below zero, from a source beyond the range, becomes the silent minimum in
    // LinearToDSVolume.
    voice.sample->SetVolume(masterVolume * level);
    voice.sample->SetPan(pan);
    voice.sample->SetFrequency(frequency);
    return 1;
}

int CSoundSystem::LoadVoiceSample(const char* name, CSmartPtr<CSample>& target) {
    CSample* master = cache.Find(name);
    if (master == nullptr) {
        std::unique_ptr<CSample> loaded(new CSample);
        if (!loaded->Load(name, this)) return 0;
        master = loaded.get();
        if (!cache.Insert(name, master)) return 0;
        // The cache owns the master only once Insert succeeds. Releasing earlier would leak it on
        // failure; not releasing would delete it twice.
        loaded.release();
    }
    return master->Duplicate(target) ? 1 : 0;
}

// The one process-wide system and its six entry points.

namespace {
CSmartPtr<CSoundSystem> SoundSystem;
}

CSmartPtr<CSoundSystem>& GetSoundSystem() { return SoundSystem; }

int StartSound(WindowHandle window) {
    if (SoundSystem.IsEmpty()) {
        try {
            CSmartPtr<CSoundSystem> created(new CSmartPtrWrap<CSoundSystem>);
            SoundSystem = created;
        } catch (...) {
            SoundSystem.Reset();
            return 0;
        }
    }
    // Runs on every call, so a system whose Init failed before gets another try.
    return SoundSystem->Init(window);
}

int ShutdownSound() {
    SoundSystem.Reset();
    return 1;
}

int SetSoundListener(const SVector3* position, const SVector3* front, const SVector3* top,
                     float maxDistance) {
    if (SoundSystem.IsEmpty()) return 0;
    return SoundSystem->SetListener(position, front, top, maxDistance, SOUND_SPEED);
}

int SetSoundVolume(float volume) {
    if (SoundSystem.IsEmpty()) return 0;
    return SoundSystem->SetMasterVolume(volume);
}

int UpdateSound() {
    if (SoundSystem.IsEmpty()) return 0;
    return SoundSystem->Update();
}

// A result of 1 does not prove that a sound started, since Play also returns it for inaudible
// ones.
int PlaySample(const char* name, int ownerId, int instanceId, int flags, float volume, float pan,
               float frequencyFactor, const SVector3* position, const SVector3* velocity) {
    if (SoundSystem.IsEmpty()) return 0;
    return SoundSystem->Play(name, ownerId, instanceId, flags, volume, pan, frequencyFactor,
                             position, velocity);
}

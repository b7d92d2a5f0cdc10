// The six free functions over the one global sound system. Every one returns 0
// and does nothing when no system exists (StartSound creates it).
#pragma once
#include "base/vector3.h"
#include "platform/handles.h"

enum {
    PLAY_LOOP = 1,
    PLAY_POSITIONAL = 2,
    PLAY_CENTRED = 4,
};

constexpr int AMBIENT_OWNER_ID = 16214;

int StartSound(WindowHandle window);
int ShutdownSound();
int SetSoundListener(const SVector3* position, const SVector3* front, const SVector3* top,
                     float maxDistance);
int SetSoundVolume(float volume);
int UpdateSound();
int PlaySample(const char* name, int ownerId, int instanceId, int flags, float volume, float pan,
               float frequencyFactor, const SVector3* position, const SVector3* velocity);

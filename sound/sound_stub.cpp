// No sound system yet: every call is the quiet no-op of "no system".
#include "sound/sound_api.h"

int StartSound(WindowHandle) { return 0; }
int ShutdownSound() { return 1; }
int SetSoundListener(const SVector3*, const SVector3*, const SVector3*, float) { return 0; }
int SetSoundVolume(float) { return 0; }
int UpdateSound() { return 0; }
int PlaySample(const char*, int, int, int, float, float, float, const SVector3*, const SVector3*) {
    return 0;
}

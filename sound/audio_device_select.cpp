// Which audio device factory the sound system uses: the platform's own unless a test set a fake.
#include "platform/audio_device.h"

namespace {
CAudioDeviceFactory* factoryOverride = nullptr;
}

CAudioDeviceFactory& GetAudioDeviceFactory() {
    return factoryOverride ? *factoryOverride : PlatformAudioDeviceFactory();
}
void SetAudioDeviceFactory(CAudioDeviceFactory* factory) { factoryOverride = factory; }

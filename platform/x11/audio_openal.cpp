// Audio through OpenAL Soft. One AL buffer holds each master's audio; every
// buffer object (master or duplicate) plays it through its own pair of sources,
// one fixed hard left and one hard right, so the Windows volume and pan units map
// onto exact per-channel gains: the near channel at the volume, the far one
// further attenuated by the pan, both as 10^(hundredths / 2000).
#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/audio_device.h"
#include "platform/x11/x11_services.h"

namespace {

float HundredthsToGain(int32_t hundredths) {
    if (hundredths <= AUDIO_VOLUME_SILENT) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// The AL buffer shared by a master and all its duplicates.
struct SSharedAudio {
    ALuint buffer = 0;
    ~SSharedAudio() {
        if (buffer) alDeleteBuffers(1, &buffer);
    }
};

class COpenALBuffer : public CAudioBuffer {
public:
    COpenALBuffer(std::shared_ptr<SSharedAudio> shared, const SAudioBufferDesc& desc)
        : audio(std::move(shared)), format(desc.format), bytes(desc.bufferBytes) {
        frequency = format.samplesPerSec;
    }
    ~COpenALBuffer() override {
        if (sources[0]) {
            alSourceStopv(2, sources);
            alDeleteSources(2, sources);
        }
    }

    bool GetFrequency(uint32_t* hz) override {
        *hz = format.samplesPerSec;
        return true;
    }
    bool Lock(uint32_t size, void** region1, uint32_t* length1, void** region2,
              uint32_t* length2) override {
        if (size > bytes) return false;
        staging.assign(size, 0);
        *region1 = staging.data();
        *length1 = size;
        *region2 = nullptr;
        *length2 = 0;
        return true;
    }
    bool Unlock(void* region1, uint32_t length1, void*, uint32_t) override {
        if (region1 != staging.data() || length1 > staging.size()) return false;
        ALenum alFormat = format.channels == 2
                              ? (format.bitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                              : (format.bitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
        alGetError();
        alBufferData(audio->buffer, alFormat, staging.data(), static_cast<ALsizei>(length1),
                     static_cast<ALsizei>(format.samplesPerSec));
        std::vector<uint8_t>().swap(staging);
        return alGetError() == AL_NO_ERROR;
    }
    bool SetCurrentPosition(uint32_t position) override {
        if (!EnsureSources()) return false;
        uint32_t frame = format.blockAlign ? position / format.blockAlign : 0;
        for (ALuint s : sources) alSourcei(s, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
        return true;
    }
    bool Play(bool looping) override {
        if (!EnsureSources()) return false;
        for (ALuint s : sources) alSourcei(s, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
        // Both channels start in the same mixing step.
        alSourcePlayv(2, sources);
        return true;
    }
    bool Stop() override {
        if (sources[0]) alSourcePausev(2, sources);
        return true;
    }
    bool GetPlaying(bool* playing) override {
        *playing = false;
        if (!sources[0]) return true;
        ALint state = AL_STOPPED;
        alGetSourcei(sources[0], AL_SOURCE_STATE, &state);
        *playing = state == AL_PLAYING;
        return true;
    }
    bool SetVolume(int32_t hundredths) override {
        volume = hundredths;
        return ApplyGains();
    }
    bool SetPan(int32_t hundredths) override {
        pan = hundredths;
        return ApplyGains();
    }
    bool SetFrequency(uint32_t hz) override {
        frequency = hz;
        return ApplyPitch();
    }

    std::shared_ptr<SSharedAudio> audio;
    SAudioFormat format;
    uint32_t bytes;

private:
    bool EnsureSources() {
        if (sources[0]) return true;
        alGetError();
        alGenSources(2, sources);
        if (alGetError() != AL_NO_ERROR) {
            sources[0] = sources[1] = 0;
            return false;
        }
        const float sides[2] = {-1.0f, 1.0f};
        for (int i = 0; i < 2; ++i) {
            alSourcei(sources[i], AL_BUFFER, static_cast<ALint>(audio->buffer));
            alSourcei(sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(sources[i], AL_ROLLOFF_FACTOR, 0.0f);
            alSource3f(sources[i], AL_POSITION, sides[i], 0.0f, 0.0f);
        }
        ApplyGains();
        ApplyPitch();
        return true;
    }
    bool ApplyGains() {
        if (!sources[0]) return true;
        // Positive pan attenuates the left channel, negative the right.
        float base = HundredthsToGain(volume);
        float left = base * HundredthsToGain(pan > 0 ? -pan : 0);
        float right = base * HundredthsToGain(pan < 0 ? pan : 0);
        alSourcef(sources[0], AL_GAIN, left);
        alSourcef(sources[1], AL_GAIN, right);
        return true;
    }
    bool ApplyPitch() {
        if (!sources[0] || format.samplesPerSec == 0) return true;
        float pitch = static_cast<float>(frequency) / static_cast<float>(format.samplesPerSec);
        if (pitch <= 0.0f) pitch = 1e-3f;
        for (ALuint s : sources) alSourcef(s, AL_PITCH, pitch);
        return true;
    }

    ALuint sources[2] = {0, 0};
    std::vector<uint8_t> staging;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;
};

class COpenALDevice : public CAudioDevice {
public:
    COpenALDevice(ALCdevice* d, ALCcontext* c) : device(d), context(c) {}
    ~COpenALDevice() override {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }
    bool SetCooperativeLevel(WindowHandle) override { return true; }
    bool CreateBuffer(const SAudioBufferDesc& desc, CAudioBuffer** out) override {
        *out = nullptr;
        const SAudioFormat& f = desc.format;
        bool supported = f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
                         (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec > 0 &&
                         f.blockAlign > 0 && desc.bufferBytes > 0;
        if (!supported) return false;
        auto shared = std::make_shared<SSharedAudio>();
        alGetError();
        alGenBuffers(1, &shared->buffer);
        if (alGetError() != AL_NO_ERROR) {
            shared->buffer = 0;
            return false;
        }
        *out = new COpenALBuffer(shared, desc);
        return true;
    }
    bool DuplicateBuffer(CAudioBuffer* master, CAudioBuffer** copy) override {
        *copy = nullptr;
        auto* source = dynamic_cast<COpenALBuffer*>(master);
        if (source == nullptr) return false;
        SAudioBufferDesc desc;
        desc.flags = AUDIO_CTRL_FREQUENCY | AUDIO_CTRL_PAN | AUDIO_CTRL_VOLUME;
        desc.bufferBytes = source->bytes;
        desc.format = source->format;
        *copy = new COpenALBuffer(source->audio, desc);
        return true;
    }

private:
    ALCdevice* device;
    ALCcontext* context;
};

// ALSA and OpenAL Soft each log every step of a failed open to stderr. Sound was
// asked for, so its absence is worth one line of our own, and no more.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void Hush() {
    snd_lib_error_set_handler(IgnoreAlsaError);
    // Read once, when the library first starts; a level the user set stays.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
}

bool Unavailable() {
    std::fputs("zenthor3d: no sound device; running without sound\n", stderr);
    return false;
}

class COpenALFactory : public CAudioDeviceFactory {
public:
    bool CreateDevice(CAudioDevice** out) override {
        *out = nullptr;
        Hush();
        ALCdevice* device = alcOpenDevice(nullptr);
        if (device == nullptr) return Unavailable();
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (context == nullptr || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            return Unavailable();
        }
        *out = new COpenALDevice(device, context);
        return true;
    }
};

}  // namespace

CAudioDeviceFactory& PlatformAudioDeviceFactory() {
    static COpenALFactory factory;
    return factory;
}

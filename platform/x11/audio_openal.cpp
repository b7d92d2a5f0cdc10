// Audio through OpenAL Soft. One AL buffer holds each master's audio; every
// buffer object (master or duplicate) plays it through its own pair of sources,
// one fixed hard left and one hard right, so the Windows volume and pan units map
// onto exact per-channel gains: the near channel at the volume, the far one
// further attenuated by the pan, both as 10^(hundredths / 2000).
//
// Every OpenAL call runs on one thread of its own, in the order the saver makes
// them. The library's mixer may hold the device for seconds (an output that takes
// samples faster than real time) or for good (a sound server that stopped
// answering), and whoever calls into the library then waits with it: that must
// never be the thread that reads input and gives the screen back. So calls that
// change something are queued and return at once; whether a buffer still plays is
// answered from the last look the AL thread took; only opening the device waits,
// and only up to OPEN_WAIT. The device's release at the end of a run is queued
// like the rest and never waited for; at exit the process gives what is still
// queued up to EXIT_WAIT to finish, so the library's own clean-up does not run
// beside it, and then ends whatever the output does.
#include <AL/al.h>
#include <AL/alc.h>
#include <alsa/asoundlib.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio_device.h"
#include "platform/x11/serial_worker.h"
#include "platform/x11/x11_services.h"

namespace {

// Far more than a run ever queues between two looks of the AL thread; once an
// output has stalled, what comes after this is dropped.
constexpr size_t MAX_QUEUED = 20000;
// A device that has not opened by then counts as none.
constexpr std::chrono::milliseconds OPEN_WAIT(3000);

// At exit the library's own clean-up must not run beside a release still going on
// the AL thread: the process gives it this long to finish first.
constexpr std::chrono::milliseconds EXIT_WAIT(1000);

void FinishAtExit();

CSerialWorker& AlThread() {
    static CSerialWorker* worker = [] {
        auto* made = new CSerialWorker(MAX_QUEUED);  // kept until the process ends
        std::atexit(FinishAtExit);
        return made;
    }();
    return *worker;
}

void FinishAtExit() {
    int done = 0;
    AlThread().Ask<int>([] { return 1; }, EXIT_WAIT, &done);
}

float HundredthsToGain(int32_t hundredths) {
    if (hundredths <= AUDIO_VOLUME_SILENT) return 0.0f;
    return static_cast<float>(std::pow(10.0, hundredths / 2000.0));
}

// The AL buffer shared by a master and all its duplicates. Touched on the AL
// thread only; its last reference is dropped there too (work that was dropped
// unrun lets it go elsewhere, and then the name is simply not deleted).
struct SSharedAudio {
    ALuint buffer = 0;
    ~SSharedAudio() {
        if (AlThread().OnWorker() && buffer) alDeleteBuffers(1, &buffer);
    }
};

// One buffer object's pair of sources and what the AL thread last saw of them.
struct SVoice {
    ALuint sources[2] = {0, 0};  // AL thread only
    bool failed = false;         // AL thread only: the sources could not be made
    // (generation << 1) | playing, as the AL thread found it for that generation.
    std::atomic<uint64_t> seen{0};
};

ALenum AlFormat(const SAudioFormat& format) {
    return format.channels == 2 ? (format.bitsPerSample == 16 ? AL_FORMAT_STEREO16 : AL_FORMAT_STEREO8)
                                : (format.bitsPerSample == 16 ? AL_FORMAT_MONO16 : AL_FORMAT_MONO8);
}

class COpenALBuffer : public CAudioBuffer {
public:
    COpenALBuffer(std::shared_ptr<SSharedAudio> shared, const SAudioBufferDesc& desc)
        : audio(std::move(shared)), format(desc.format), bytes(desc.bufferBytes),
          voice(std::make_shared<SVoice>()) {
        frequency = format.samplesPerSec;
    }
    ~COpenALBuffer() override {
        // The sources go before the audio they play, both on the AL thread.
        AlThread().Post([v = std::move(voice), a = std::move(audio)] {
            if (v->sources[0]) {
                alSourceStopv(2, v->sources);
                alDeleteSources(2, v->sources);
            }
        });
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
        staging.resize(length1);
        ALenum alFormat = AlFormat(format);
        ALsizei rate = static_cast<ALsizei>(format.samplesPerSec);
        return AlThread().Post([a = audio, data = std::move(staging), alFormat, rate] {
            if (a->buffer) alBufferData(a->buffer, alFormat, data.data(), static_cast<ALsizei>(data.size()), rate);
        });
    }
    bool SetCurrentPosition(uint32_t position) override {
        ALint frame = static_cast<ALint>(format.blockAlign ? position / format.blockAlign : 0);
        return OnSources([frame](SVoice& v) {
            for (ALuint s : v.sources) alSourcei(s, AL_SAMPLE_OFFSET, frame);
        });
    }
    bool Play(bool looping) override {
        expected = true;
        ++generation;
        return OnSources([looping](SVoice& v) {
            for (ALuint s : v.sources) alSourcei(s, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
            // Both channels start in the same mixing step.
            alSourcePlayv(2, v.sources);
        });
    }
    bool Stop() override {
        expected = false;
        ++generation;
        return AlThread().Post([v = voice] {
            if (v->sources[0]) alSourcePausev(2, v->sources);
        });
    }
    // From the AL thread's last look at this generation of play; until it has
    // looked, what the last Play or Stop asked for. A new look is queued each time.
    bool GetPlaying(bool* playing) override {
        uint64_t seen = voice->seen.load(std::memory_order_acquire);
        *playing = (seen >> 1) == generation ? (seen & 1) != 0 : expected;
        AlThread().Post([v = voice, g = generation] {
            ALint state = AL_STOPPED;
            if (v->sources[0]) alGetSourcei(v->sources[0], AL_SOURCE_STATE, &state);
            v->seen.store((g << 1) | (state == AL_PLAYING ? 1u : 0u), std::memory_order_release);
        });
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
    // Queues work on this buffer's sources, made first when they are not yet.
    bool OnSources(std::function<void(SVoice&)> work) {
        float gains[2];
        Gains(gains);
        float pitch = Pitch();
        return AlThread().Post([v = voice, a = audio, work = std::move(work), gains0 = gains[0],
                                gains1 = gains[1], pitch] {
            if (!v->sources[0] && !v->failed) {
                alGetError();
                alGenSources(2, v->sources);
                if (alGetError() != AL_NO_ERROR) {
                    v->sources[0] = v->sources[1] = 0;
                    v->failed = true;
                    return;
                }
                const float sides[2] = {-1.0f, 1.0f};
                const float gain[2] = {gains0, gains1};
                for (int i = 0; i < 2; ++i) {
                    alSourcei(v->sources[i], AL_BUFFER, static_cast<ALint>(a->buffer));
                    alSourcei(v->sources[i], AL_SOURCE_RELATIVE, AL_TRUE);
                    alSourcef(v->sources[i], AL_ROLLOFF_FACTOR, 0.0f);
                    alSource3f(v->sources[i], AL_POSITION, sides[i], 0.0f, 0.0f);
                    alSourcef(v->sources[i], AL_GAIN, gain[i]);
                    alSourcef(v->sources[i], AL_PITCH, pitch);
                }
            }
            if (v->sources[0]) work(*v);
        });
    }
    // Positive pan attenuates the left channel, negative the right.
    void Gains(float* out) const {
        float base = HundredthsToGain(volume);
        out[0] = base * HundredthsToGain(pan > 0 ? -pan : 0);
        out[1] = base * HundredthsToGain(pan < 0 ? pan : 0);
    }
    float Pitch() const {
        if (format.samplesPerSec == 0) return 1.0f;
        float pitch = static_cast<float>(frequency) / static_cast<float>(format.samplesPerSec);
        return pitch <= 0.0f ? 1e-3f : pitch;
    }
    bool ApplyGains() {
        float gains[2];
        Gains(gains);
        return AlThread().Post([v = voice, left = gains[0], right = gains[1]] {
            if (!v->sources[0]) return;
            alSourcef(v->sources[0], AL_GAIN, left);
            alSourcef(v->sources[1], AL_GAIN, right);
        });
    }
    bool ApplyPitch() {
        if (format.samplesPerSec == 0) return true;
        return AlThread().Post([v = voice, pitch = Pitch()] {
            if (!v->sources[0]) return;
            for (ALuint s : v->sources) alSourcef(s, AL_PITCH, pitch);
        });
    }

    std::shared_ptr<SVoice> voice;
    std::vector<uint8_t> staging;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;
    uint64_t generation = 0;  // Play and Stop calls so far
    bool expected = false;    // what the last of them asked for
};

struct SOpened {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

void Close(SOpened& opened) {
    alcMakeContextCurrent(nullptr);
    if (opened.context) alcDestroyContext(opened.context);
    if (opened.device) alcCloseDevice(opened.device);
}

class COpenALDevice : public CAudioDevice {
public:
    explicit COpenALDevice(const SOpened& o) : opened(o) {}
    // Queued behind the buffers' release; the caller goes on at once.
    ~COpenALDevice() override {
        AlThread().Post([o = opened]() mutable { Close(o); });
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
        if (!AlThread().Post([a = shared] {
                alGetError();
                alGenBuffers(1, &a->buffer);
                if (alGetError() != AL_NO_ERROR) a->buffer = 0;
            }))
            return false;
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
    SOpened opened;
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

SOpened Open() {
    SOpened opened;
    opened.device = alcOpenDevice(nullptr);
    if (opened.device == nullptr) return opened;
    opened.context = alcCreateContext(opened.device, nullptr);
    if (opened.context == nullptr || !alcMakeContextCurrent(opened.context)) {
        Close(opened);
        return SOpened();
    }
    return opened;
}

class COpenALFactory : public CAudioDeviceFactory {
public:
    bool CreateDevice(CAudioDevice** out) override {
        *out = nullptr;
        Hush();
        SOpened opened;
        // A device that opens after the wait is closed again where it opened.
        if (!AlThread().Ask<SOpened>(Open, OPEN_WAIT, &opened, Close) || opened.device == nullptr)
            return Unavailable();
        *out = new COpenALDevice(opened);
        return true;
    }
};

}  // namespace

CAudioDeviceFactory& PlatformAudioDeviceFactory() {
    static COpenALFactory factory;
    return factory;
}

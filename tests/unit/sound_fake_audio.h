// A recording audio device for the sound tests: every call lands in a log, and
// each buffer's state can be read back or changed (a test "finishes" a sound by
// clearing its playing flag).
#pragma once
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio_device.h"

// Stands in for an audio device by logging calls as text and keeping each buffer's state in a
// plain record. CreateDevice makes a CDevice, which makes or duplicates CBuffer objects, and all
// of them log to the one CFakeAudio. NewState puts each record into a list that shares ownership
// with the CBuffer, so a test can still inspect a buffer after its release. The CFakeAudio must
// outlive its devices and buffers, because their destructors write to it. MakeWav builds matching
// input in memory.
struct SFakeBuffer {
    int id = 0;
    int masterId = 0;  // 0 for a buffer made by CreateBuffer
    SAudioBufferDesc desc = {};
    // Shared between a master and its duplicates, so bytes written through one are seen by the
    // others.
    std::shared_ptr<std::vector<uint8_t>> audio;
    bool playing = false;
    bool looping = false;
    bool released = false;
    uint32_t position = 0;
    int32_t volume = 0;
    int32_t pan = 0;
    uint32_t frequency = 0;
    int plays = 0;
};

class CFakeAudio : public CAudioDeviceFactory {
public:
    // The fail flags are read on each call and stay in force until the test clears them. The call
    // is logged before it fails, so refused attempts show up in calls too.
    bool failCreateDevice = false;
    bool failCooperative = false;
    bool failCreateBuffer = false;
    bool failFrequency = false;
    bool failLock = false;
    bool failDuplicate = false;
    uint32_t lockSplit = 0;  // non-zero: Lock hands out two regions split here

    std::vector<std::string> calls;
    std::vector<std::shared_ptr<SFakeBuffer>> buffers;
    int devicesCreated = 0;
    bool deviceReleased = false;

    void Log(const std::string& s) { calls.push_back(s); }
    // Ids start at 1, so id 1 is buffers[0]. An id that was never handed out, 0 included, makes
    // at() throw.
    SFakeBuffer& Buffer(int id) { return *buffers.at(static_cast<size_t>(id - 1)); }
    // Matches plain text from the start of the entry: "Play" counts plays of all buffers, and
    // "Play #1" also counts "Play #10 once".
    int CountCalls(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : calls) n += c.compare(0, prefix.size(), prefix) == 0;
        return n;
    }

    class CBuffer : public CAudioBuffer {
    public:
        CBuffer(CFakeAudio& o, std::shared_ptr<SFakeBuffer> s) : owner(o), state(std::move(s)) {}
        // Only the handle goes away; the record stays in the owner's list, marked as released and
        // no longer playing.
        ~CBuffer() override {
            state->released = true;
            state->playing = false;
            owner.Log("Release #" + Id());
        }
        bool GetFrequency(uint32_t* hz) override {
            owner.Log("GetFrequency #" + Id());
            if (owner.failFrequency) return false;
            *hz = state->frequency;
            return true;
        }
        bool Lock(uint32_t bytes, void** r1, uint32_t* n1, void** r2, uint32_t* n2) override {
            owner.Log("Lock #" + Id() + " " + std::to_string(bytes));
            if (owner.failLock || bytes > state->audio->size()) return false;
            // With lockSplit 100 and 300 bytes asked for, the regions are 100 and 200 bytes, the
            // second starting where the first ends. A split of 0, or one not below the request,
            // gives a single region, with null and 0 for the second.
            uint32_t split = owner.lockSplit && owner.lockSplit < bytes ? owner.lockSplit : bytes;
            *r1 = state->audio->data();
            *n1 = split;
            *r2 = split < bytes ? state->audio->data() + split : nullptr;
            *n2 = bytes - split;
            return true;
        }
        bool Unlock(void*, uint32_t n1, void*, uint32_t n2) override {
            owner.Log("Unlock #" + Id() + " " + std::to_string(n1) + " " + std::to_string(n2));
            return true;
        }
        bool SetCurrentPosition(uint32_t position) override {
            owner.Log("SetCurrentPosition #" + Id() + " " + std::to_string(position));
            state->position = position;
            return true;
        }
        // The position is left as it was, so playing from the start needs SetCurrentPosition(0)
        // first. Playing a buffer that is already playing still adds to plays.
        bool Play(bool looping) override {
            owner.Log("Play #" + Id() + (looping ? " loop" : " once"));
            state->playing = true;
            state->looping = looping;
            ++state->plays;
            return true;
        }
        bool Stop() override {
            owner.Log("Stop #" + Id());
            state->playing = false;
            return true;
        }
        // Not logged, so polling the state does not disturb comparisons of the log.
        bool GetPlaying(bool* playing) override {
            *playing = state->playing;
            return true;
        }
        bool SetVolume(int32_t v) override {
            owner.Log("SetVolume #" + Id() + " " + std::to_string(v));
            state->volume = v;
            return true;
        }
        bool SetPan(int32_t p) override {
            owner.Log("SetPan #" + Id() + " " + std::to_string(p));
            state->pan = p;
            return true;
        }
        bool SetFrequency(uint32_t hz) override {
            owner.Log("SetFrequency #" + Id() + " " + std::to_string(hz));
            state->frequency = hz;
            return true;
        }
        std::string Id() const { return std::to_string(state->id); }

        CFakeAudio& owner;
        std::shared_ptr<SFakeBuffer> state;
    };

    class CDevice : public CAudioDevice {
    public:
        explicit CDevice(CFakeAudio& o) : owner(o) {}
        ~CDevice() override {
            owner.deviceReleased = true;
            owner.Log("ReleaseDevice");
        }
        bool SetCooperativeLevel(WindowHandle window) override {
            owner.Log("SetCooperativeLevel " + std::to_string(window));
            return !owner.failCooperative;
        }
        bool CreateBuffer(const SAudioBufferDesc& desc, CAudioBuffer** out) override {
            owner.Log("CreateBuffer " + std::to_string(desc.bufferBytes));
            // Checked before NewState, so a failed creation uses up no id and adds no record.
            if (owner.failCreateBuffer) return false;
            auto state = owner.NewState();
            state->desc = desc;
            // Filled with 0xEE rather than zero, so that bytes never written do not pass for
            // zeroed audio.
            state->audio = std::make_shared<std::vector<uint8_t>>(desc.bufferBytes, 0xEE);
            state->frequency = desc.format.samplesPerSec;
            *out = new CBuffer(owner, state);
            return true;
        }
        // The master must be a CBuffer of this fake, as the cast is unchecked. The copy takes the
        // master's current frequency, which SetFrequency may have changed since creation, while
        // volume, pan and position start at 0.
        bool DuplicateBuffer(CAudioBuffer* master, CAudioBuffer** copy) override {
            auto* source = static_cast<CBuffer*>(master);
            owner.Log("DuplicateBuffer #" + source->Id());
            if (owner.failDuplicate) return false;
            auto state = owner.NewState();
            state->masterId = source->state->id;
            state->desc = source->state->desc;
            state->audio = source->state->audio;
            state->frequency = source->state->frequency;
            *copy = new CBuffer(owner, state);
            return true;
        }
        CFakeAudio& owner;
    };

    bool CreateDevice(CAudioDevice** device) override {
        Log("CreateDevice");
        if (failCreateDevice) return false;
        ++devicesCreated;
        *device = new CDevice(*this);
        return true;
    }

    std::shared_ptr<SFakeBuffer> NewState() {
        auto state = std::make_shared<SFakeBuffer>();
        buffers.push_back(state);
        // Taken after the push, so the first id is 1. Records are not removed here, so ids are not
        // reused.
        state->id = static_cast<int>(buffers.size());
        return state;
    }
};

// A canonical 44-byte header plus dataSize bytes of audio (0x80 + index).
inline std::vector<uint8_t> MakeWav(uint16_t channels, uint32_t rate, uint16_t bits,
                                    uint32_t dataSize, uint32_t extra = 0) {
    // The extra bytes are zeros after the audio, and neither size field in the header counts them.
    std::vector<uint8_t> w(44 + static_cast<size_t>(dataSize) + extra, 0);
    auto put16 = [&](size_t at, uint32_t v) {
        w[at] = static_cast<uint8_t>(v);
        w[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    // Low half first, giving little-endian order: 0x12345678 is stored as 78 56 34 12.
    auto put32 = [&](size_t at, uint32_t v) {
        put16(at, v & 0xffff);
        put16(at + 2, v >> 16);
    };
    std::memcpy(&w[0], "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the audio.
    put32(4, 36 + dataSize);
    std::memcpy(&w[8], "WAVE", 4);
    std::memcpy(&w[12], "fmt ", 4);
    put32(16, 16);
    put16(20, 1);
    put16(22, channels);
    put32(24, rate);
    // Bytes per second, then bytes per frame: 22050 Hz, 2 channels and 16 bits give 88200 and 4.
    put32(28, rate * channels * static_cast<uint32_t>(bits) / 8);
    put16(32, static_cast<uint32_t>(channels) * bits / 8);
    put16(34, bits);
    std::memcpy(&w[36], "data", 4);
    put32(40, dataSize);
    // The cast wraps at 256: index 127 holds 0xFF and index 128 holds 0x00.
    for (uint32_t i = 0; i < dataSize; ++i) w[44 + i] = static_cast<uint8_t>(0x80 + i);
    return w;
}

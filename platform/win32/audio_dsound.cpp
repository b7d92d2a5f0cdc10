// Audio through DirectSound: the default device at the normal cooperative
// level and plain secondary buffers with frequency, pan and volume control.
#include <windows.h>
#include <mmreg.h>
#include <dsound.h>

#include "platform/audio_device.h"
#include "platform/win32/win32_services.h"

namespace {

// Owns one reference to a secondary buffer and gives it back in the destructor. Each DirectSound
// result code is reduced to true or false, and output parameters are written only on success, so a
// failed call leaves the caller's variables as they were.
class CDSoundBuffer : public CAudioBuffer {
public:
    explicit CDSoundBuffer(IDirectSoundBuffer* b) : buffer(b) {}
    ~CDSoundBuffer() override {
        if (buffer) buffer->Release();
    }

    bool GetFrequency(uint32_t* hz) override {
        DWORD value = 0;
        if (FAILED(buffer->GetFrequency(&value))) return false;
        *hz = value;
        return true;
    }
    // Locks from the write cursor, so the offset of 0 passed below is ignored. The buffer is
    // circular, so the span may come back in two pieces: with 1000 bytes, the cursor at 800 and
    // 400 asked for, region1 holds 200 bytes and region2 the 200 from the start. Without a wrap
    // region2 is null with length 0.
    bool Lock(uint32_t bytes, void** region1, uint32_t* length1, void** region2,
              uint32_t* length2) override {
        LPVOID p1 = nullptr;
        LPVOID p2 = nullptr;
        DWORD n1 = 0;
        DWORD n2 = 0;
        if (FAILED(buffer->Lock(0, bytes, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR))) return false;
        *region1 = p1;
        *length1 = n1;
        *region2 = p2;
        *length2 = n2;
        return true;
    }
    // Takes the pointers Lock gave out; the lengths are the bytes really written to each region.
    bool Unlock(void* region1, uint32_t length1, void* region2, uint32_t length2) override {
        return SUCCEEDED(buffer->Unlock(region1, length1, region2, length2));
    }
    bool SetCurrentPosition(uint32_t position) override {
        return SUCCEEDED(buffer->SetCurrentPosition(position));
    }
    // Without the looping flag the sound runs once to the end of the buffer and stops by itself.
    bool Play(bool looping) override {
        return SUCCEEDED(buffer->Play(0, 0, looping ? DSBPLAY_LOOPING : 0));
    }
    // The play position stays where it was, so a later Play resumes there unless
    // SetCurrentPosition(0) comes first.
    bool Stop() override { return SUCCEEDED(buffer->Stop()); }
    // The status word can carry further bits, so the playing bit is masked out: a looping sound
    // reports 1 | 4 = 5 and still counts as playing.
    bool GetPlaying(bool* playing) override {
        DWORD status = 0;
        if (FAILED(buffer->GetStatus(&status))) return false;
        *playing = (status & DSBSTATUS_PLAYING) != 0;
        return true;
    }
    bool SetVolume(int32_t hundredths) override { return SUCCEEDED(buffer->SetVolume(hundredths)); }
    bool SetPan(int32_t hundredths) override { return SUCCEEDED(buffer->SetPan(hundredths)); }
    bool SetFrequency(uint32_t hz) override { return SUCCEEDED(buffer->SetFrequency(hz)); }

    // Public because CDSoundDevice::DuplicateBuffer needs the raw interface of the master.
    IDirectSoundBuffer* buffer;
};

// Owns the DirectSound object and makes the buffers; each buffer returned is a new object that the
// caller has to delete.
class CDSoundDevice : public CAudioDevice {
public:
    explicit CDSoundDevice(IDirectSound* d) : device(d) {}
    ~CDSoundDevice() override {
        if (device) device->Release();
    }
    bool SetCooperativeLevel(WindowHandle window) override {
        return SUCCEEDED(device->SetCooperativeLevel(reinterpret_cast<HWND>(window), DSSCL_NORMAL));
    }
    bool CreateBuffer(const SAudioBufferDesc& desc, CAudioBuffer** out) override {
        *out = nullptr;
        WAVEFORMATEX format;
        format.wFormatTag = desc.format.formatTag;
        format.nChannels = desc.format.channels;
        format.nSamplesPerSec = desc.format.samplesPerSec;
        format.nAvgBytesPerSec = desc.format.avgBytesPerSec;
        format.nBlockAlign = desc.format.blockAlign;
        format.wBitsPerSample = desc.format.bitsPerSample;
        format.cbSize = desc.format.extraSize;
        DSBUFFERDESC description;
        // Fields not set below must be zero.
        ZeroMemory(&description, sizeof(description));
        // The full description, with the 3D-algorithm GUID (36 bytes in a 32-bit build).
        description.dwSize = sizeof(DSBUFFERDESC);
        description.dwFlags = desc.flags;  // DSBCAPS_CTRLFREQUENCY | CTRLPAN | CTRLVOLUME = 0xE0
        description.dwBufferBytes = desc.bufferBytes;
        description.dwReserved = 0;
        description.lpwfxFormat = &format;
        // GUID_NULL is the value for a buffer without 3D control.
        description.guid3DAlgorithm = GUID_NULL;
        IDirectSoundBuffer* buffer = nullptr;
        if (FAILED(device->CreateSoundBuffer(&description, &buffer, nullptr)) || buffer == nullptr) {
            return false;
        }
        *out = new CDSoundBuffer(buffer);
        return true;
    }
    bool DuplicateBuffer(CAudioBuffer* master, CAudioBuffer** copy) override {
        *copy = nullptr;
        // The cast gives null both for a null master and for a buffer of another back end, so
        // either ends in false with *copy null.
        auto* source = dynamic_cast<CDSoundBuffer*>(master);
        if (source == nullptr) return false;
        IDirectSoundBuffer* duplicate = nullptr;
        // A duplicate shares the sample memory of its master but has its own position, volume, pan
        // and frequency. Writing samples through one therefore changes what both play.
        if (FAILED(device->DuplicateSoundBuffer(source->buffer, &duplicate)) || duplicate == nullptr) {
            return false;
        }
        *copy = new CDSoundBuffer(duplicate);
        return true;
    }

private:
    IDirectSound* device;
};

class CDSoundFactory : public CAudioDeviceFactory {
public:
    bool CreateDevice(CAudioDevice** out) override {
        *out = nullptr;
        IDirectSound* device = nullptr;
        // The first null selects the default playback device. A machine without one fails here and
        // *out stays null.
        if (FAILED(DirectSoundCreate(nullptr, &device, nullptr)) || device == nullptr) return false;
        *out = new CDSoundDevice(device);
        return true;
    }
};

}  // namespace

CAudioDeviceFactory& PlatformAudioDeviceFactory() {
    // Built on the first call and kept until the program ends; callers must not delete it.
    static CDSoundFactory factory;
    return factory;
}

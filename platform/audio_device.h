// The audio device the sound system plays through: plain PCM buffers with
// volume, pan and frequency control. Units are those of the Windows sound API
// (hundredths of a decibel, Hz) so the core converts once; other back ends map
// them onto their own controls.
#pragma once
#include <cstdint>

#include "platform/handles.h"

enum {
    AUDIO_CTRL_FREQUENCY = 0x20,
    AUDIO_CTRL_PAN = 0x40,
    AUDIO_CTRL_VOLUME = 0x80,
};

constexpr int32_t AUDIO_VOLUME_SILENT = -10000;  // hundredths of a dB
constexpr int32_t AUDIO_PAN_LEFT = -10000;
constexpr int32_t AUDIO_PAN_RIGHT = 10000;

struct SAudioFormat {
    uint16_t formatTag;  // 1: PCM
    uint16_t channels;
    uint32_t samplesPerSec;
    uint32_t avgBytesPerSec;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
    uint16_t extraSize;
};

struct SAudioBufferDesc {
    uint32_t flags;  // AUDIO_CTRL_*
    uint32_t bufferBytes;
    SAudioFormat format;
};

// One secondary buffer. Destroying it releases it; a playing buffer stops.
class CAudioBuffer {
public:
    virtual ~CAudioBuffer() {}
    virtual bool GetFrequency(uint32_t* hz) = 0;
    // Locks bytes from the write cursor: one or two regions (the second may be empty).
    virtual bool Lock(uint32_t bytes, void** region1, uint32_t* length1, void** region2,
                      uint32_t* length2) = 0;
    virtual bool Unlock(void* region1, uint32_t length1, void* region2, uint32_t length2) = 0;
    virtual bool SetCurrentPosition(uint32_t position) = 0;
    virtual bool Play(bool looping) = 0;
    virtual bool Stop() = 0;
    virtual bool GetPlaying(bool* playing) = 0;
    virtual bool SetVolume(int32_t hundredthsDb) = 0;  // -10000 .. 0
    virtual bool SetPan(int32_t hundredthsDb) = 0;     // -10000 (left) .. 10000 (right)
    virtual bool SetFrequency(uint32_t hz) = 0;
};

// The device. Destroying it releases it; release its buffers first.
class CAudioDevice {
public:
    virtual ~CAudioDevice() {}
    virtual bool SetCooperativeLevel(WindowHandle window) = 0;  // normal level
    virtual bool CreateBuffer(const SAudioBufferDesc& desc, CAudioBuffer** buffer) = 0;
    // A new buffer sharing the master's audio, with its own position and controls.
    virtual bool DuplicateBuffer(CAudioBuffer* master, CAudioBuffer** copy) = 0;
};

class CAudioDeviceFactory {
public:
    virtual ~CAudioDeviceFactory() {}
    // The default output device, or false when there is none.
    virtual bool CreateDevice(CAudioDevice** device) = 0;
};

// The installed factory (the back end's, or a test's fake); without one there is no device.
CAudioDeviceFactory& GetAudioDeviceFactory();
void SetAudioDeviceFactory(CAudioDeviceFactory* factory);  // nullptr: none

/*
 * Turns WAV entries of the pack into playable audio buffers and converts linear levels and pans to
 * device units. Load parses the entry, creates a buffer and copies the audio in; Duplicate then
 * makes further samples from that master, each with its own buffer object and playback state. The
 * setters and Play do nothing but still return 1 when there is no buffer. The name helpers give
 * the sample cache its bucket index and its comparison, and the two must agree on letter case.
 */
#include "sound/sample.h"

#include <cmath>
#include <cstring>

#include "base/little_endian.h"
#include "resources/pack.h"
#include "sound/sound_system.h"

namespace {

bool HasTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

int SWaveData::Parse(const uint8_t* bytes, uint32_t size) {
    // The whole canonical header must be there before any field is read.
    if (bytes == nullptr || size < WAVE_HEADER_SIZE) return 0;
    // Fields are read at fixed offsets, so a file with another chunk between the format and the
    // data fails the tag check at 36 and is rejected.
    if (!HasTag(bytes, "RIFF") || !HasTag(bytes + 8, "WAVE") || !HasTag(bytes + 12, "fmt ")) return 0;
    uint32_t newChannels = ReadLE16(bytes + 22);
    uint32_t newRate = ReadLE32(bytes + 24);
    uint32_t newBits = ReadLE16(bytes + 34);
    if (!HasTag(bytes + 36, "data")) return 0;
    uint32_t dataSize = ReadLE32(bytes + 40);
    // Widened so a huge size cannot wrap past the check.
    if (static_cast<uint64_t>(dataSize) + WAVE_HEADER_SIZE > size) return 0;
    // Below 8 bits a sample has no whole byte to count by; no channels is no sound.
    if (newBits < 8 || newChannels == 0) return 0;
    // Members change only after every check has passed, so a failed parse leaves the previous
    // contents whole.
    channels = static_cast<int32_t>(newChannels);
    samplesPerSec = static_cast<int32_t>(newRate);
    bitsPerSample = static_cast<int32_t>(newBits);
    // Rounds down to whole samples: 1001 bytes at 16 bits give 500, while data below still keeps
    // all 1001 bytes.
    sampleCount = static_cast<int32_t>(dataSize / (newBits / 8));
    data.assign(bytes + WAVE_HEADER_SIZE, bytes + WAVE_HEADER_SIZE + dataSize);
    return 1;
}

int SWaveData::ReadFromPack(const char* name) {
    const uint8_t* bytes = nullptr;
    uint32_t size = 0;
    if (!GetPackResource(name, &bytes, &size)) return 0;
    return Parse(GetLastPackData(), GetLastPackSize());
}

int LinearToDSVolume(float level) {
    if (!(level >= 0.00001f)) {  // a NaN level is silence too
        level = 0.00001f;
    } else if (level > 1.0f) {
        level = 1.0f;
    }
    // Level 1 gives 0, 0.5 gives -602 and 0.1 gives -2000. The floor applied above keeps the
    // division finite and ends the scale at -10000.
    int v = static_cast<int>(-2000.0 * std::log10(1.0 / static_cast<double>(level)));
    if (v < AUDIO_VOLUME_SILENT) return AUDIO_VOLUME_SILENT;
    if (v > 0) return 0;
    return v;
}

int PanToDSPan(float pan) {
    float a = std::fabs(pan);
    // At exactly 1 the logarithm below would divide by zero. The cap makes a full pan 7999, and a
    // NaN comes out as +7999 because it fails the sign test.
    if (!(a <= 0.9999f)) a = 0.9999f;  // also catches NaN
    // Works on the magnitude and restores the sign afterwards: 0.5 gives 602 and -0.5 gives -602.
    int v = static_cast<int>(2000.0 * std::log10(1.0 / (1.0 - static_cast<double>(a))));
    if (pan < 0.0f) v = -v;
    if (v < AUDIO_PAN_LEFT) v = AUDIO_PAN_LEFT;
    if (v > AUDIO_PAN_RIGHT) v = AUDIO_PAN_RIGHT;
    return v;
}

int SoundNameBucket(const char* name) {
    // Single-byte names: the bucket is the lower-cased first byte.
    if (name == nullptr || name[0] == '\0') return 0;
    // The unsigned cast keeps bytes above 127 from becoming negative indexes into the cache's 256
    // buckets. Folding case here puts names that SoundNamesEqual treats as equal in the same
    // bucket.
    return static_cast<unsigned char>(LowerAscii(name[0]));
}

bool SoundNamesEqual(const char* a, const char* b) {
    if (a == nullptr || b == nullptr) return a == b;
    for (;; ++a, ++b) {
        if (LowerAscii(*a) != LowerAscii(*b)) return false;
        // Testing one string is enough: the characters have just matched, so both end here.
        if (*a == '\0') return true;
    }
}

CSample::~CSample() {
    delete buffer;
    buffer = nullptr;
}

int CSample::Load(const char* newName, CSoundSystem* owner) {
    // Name and system are set before anything can fail, so they stay set when Load returns 0. The
    // sample must start without a buffer, since CreateBuffer is handed the pointer to overwrite.
    name = newName ? newName : "";
    system = owner;
    SWaveData wave;
    if (!wave.ReadFromPack(name.c_str())) return 0;
    if (system == nullptr || system->directSound == nullptr) return 0;

    SAudioBufferDesc desc;
    desc.format.formatTag = 1;
    desc.format.channels = static_cast<uint16_t>(wave.channels);
    desc.format.samplesPerSec = static_cast<uint32_t>(wave.samplesPerSec);
    // Unsigned: a header may claim 65535 channels of 65535 bits.
    desc.format.blockAlign = static_cast<uint16_t>(
        (static_cast<uint32_t>(wave.channels) * static_cast<uint32_t>(wave.bitsPerSample)) / 8);
    desc.format.avgBytesPerSec = desc.format.blockAlign * desc.format.samplesPerSec;
    desc.format.bitsPerSample = static_cast<uint16_t>(wave.bitsPerSample);
    desc.format.extraSize = 0;
    desc.flags = AUDIO_CTRL_FREQUENCY | AUDIO_CTRL_PAN | AUDIO_CTRL_VOLUME;
    // Whole samples only: the data size rounded down.
    desc.bufferBytes = static_cast<uint32_t>(wave.bitsPerSample / 8) *
                       static_cast<uint32_t>(wave.sampleCount);

    if (!system->directSound->CreateBuffer(desc, &buffer) || buffer == nullptr) return 0;
    // A failure from here on leaves the new buffer in place for the destructor to free.
    if (!buffer->GetFrequency(&baseFrequency)) return 0;

    void* region1 = nullptr;
    void* region2 = nullptr;
    uint32_t length1 = 0;
    uint32_t length2 = 0;
    if (!buffer->Lock(desc.bufferBytes, &region1, &length1, &region2, &length2)) return 0;
    // The device promises regions covering the request; never copy past our data.
    uint32_t available = static_cast<uint32_t>(wave.data.size());
    // The locked range may come in two pieces. With 1000 bytes and regions of 600 and 400, the
    // first copy takes 600 and the second continues at offset 600.
    uint32_t first = length1 < available ? length1 : available;
    if (region1 && first) std::memcpy(region1, wave.data.data(), first);
    uint32_t rest = available - first;
    uint32_t second = length2 < rest ? length2 : rest;
    if (region2 && second) std::memcpy(region2, wave.data.data() + first, second);
    buffer->Unlock(region1, length1, region2, length2);
    return 1;
}

int CSample::Duplicate(CSmartPtr<CSample>& target) {
    CSmartPtr<CSample> copy(new CSmartPtrWrap<CSample>);
    if (buffer == nullptr || system == nullptr || system->directSound == nullptr) return 0;
    CAudioBuffer* duplicate = nullptr;
    if (!system->directSound->DuplicateBuffer(buffer, &duplicate) || duplicate == nullptr) return 0;
    copy->name = name;
    copy->system = system;
    copy->baseFrequency = baseFrequency;
    copy->buffer = duplicate;
    // Assigned last, so any failure above leaves the sample already in target untouched.
    target = copy;
    return 1;
}

int CSample::Play(int loop) {
    if (buffer) {
        // Rewinds first, so playing again starts from the beginning and not from where the sound
        // last stopped.
        buffer->SetCurrentPosition(0);
        buffer->Play(loop != 0);
    }
    return 1;
}

int CSample::Stop() {
    if (buffer) buffer->Stop();
    return 1;
}

int CSample::IsPlaying() {
    bool playing = false;
    // A failed query counts as not playing, the same as having no buffer.
    if (buffer == nullptr || !buffer->GetPlaying(&playing)) return 0;
    return playing ? 1 : 0;
}

int CSample::SetVolume(float level) {
    if (buffer) buffer->SetVolume(LinearToDSVolume(level));
    return 1;
}

int CSample::SetPan(float pan) {
    if (buffer) buffer->SetPan(PanToDSPan(pan));
    return 1;
}

int CSample::SetFrequency(float factor) {
    if (buffer == nullptr) return 1;
    // Scales the rate recorded at load, not the current one, so repeated calls do not compound:
    // 22050 Hz at 1.2 gives 26460 each time.
    double hz = static_cast<double>(baseFrequency) * static_cast<double>(factor);
    // Keep the conversion defined for factors no caller here uses.
    if (!(hz > 0.0)) hz = 0.0;
    if (hz > 4294967295.0) hz = 4294967295.0;
    buffer->SetFrequency(static_cast<uint32_t>(hz));
    return 1;
}

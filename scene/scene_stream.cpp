/*
 * Serves typed little-endian reads from a borrowed memory block through a small buffer. The typed
 * reads all go through Read, which checks the total left before copying and calls Fill when the
 * buffer runs dry. Bytes go from data to buffer to caller, so position runs ahead of what callers
 * have consumed.
 */
#include "scene/scene_stream.h"

#include <cstring>

#include "base/little_endian.h"
#include "base/trail.h"

CSceneStream::CSceneStream(const uint8_t* d, uint32_t s)
    : data(d), size(d ? s : 0), position(0), bufferPos(0), bufferEnd(0) {}

void CSceneStream::Fill() {
    uint32_t left = size - position;
    size_t take = left < BUFFER_SIZE ? left : BUFFER_SIZE;
    if (take) std::memcpy(buffer, data + position, take);
    position += static_cast<uint32_t>(take);
    bufferPos = 0;
    bufferEnd = take;
}

void CSceneStream::Read(void* out, size_t count) {
    if (count > Remaining()) throw CArchiveException();
    uint8_t* target = static_cast<uint8_t*>(out);
    while (count) {
        // The check above means unread bytes remain, so Fill delivers at least one and the loop
        // ends. With 4 bytes buffered, a 10-byte read copies 4, refills, then copies 6.
        if (bufferPos == bufferEnd) Fill();
        size_t chunk = bufferEnd - bufferPos;
        if (chunk > count) chunk = count;
        std::memcpy(target, buffer + bufferPos, chunk);
        bufferPos += chunk;
        target += chunk;
        count -= chunk;
    }
}

int32_t CSceneStream::ReadInt32() {
    uint8_t b[4];
    Read(b, 4);
    return static_cast<int32_t>(ReadLE32(b));
}

uint16_t CSceneStream::ReadUInt16() {
    uint8_t b[2];
    Read(b, 2);
    return ReadLE16(b);
}

float CSceneStream::ReadFloat() {
    uint32_t bitsValue = static_cast<uint32_t>(ReadInt32());
    float value;
    std::memcpy(&value, &bitsValue, sizeof(value));
    return value;
}

void CSceneStream::Close() {
    data = nullptr;
    size = 0;
    position = 0;
    bufferPos = 0;
    bufferEnd = 0;
}

void ReadArchiveString(CSceneStream& stream, std::string& text) {
    int32_t length = stream.ReadInt32();
    // Cleared before the length is judged, so an oversized length throws with text already empty.
    text.clear();
    if (length <= 0) return;
    // A length beyond the data ends the read before anything is allocated for it.
    if (uint64_t(length) > stream.Remaining()) throw CArchiveException();
    text.resize(static_cast<size_t>(length));
    stream.Read(&text[0], static_cast<size_t>(length));
}

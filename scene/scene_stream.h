// A buffered reading stream over a block of memory (the pack's copy of the scene
// entry). Reads never go past the block: running out raises CArchiveException.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CSceneStream {
public:
    static const size_t BUFFER_SIZE = 4096;

    CSceneStream(const uint8_t* data, uint32_t size);
    // Copies exactly count bytes or raises CArchiveException (nothing is consumed then).
    void Read(void* out, size_t count);
    int32_t ReadInt32();
    uint16_t ReadUInt16();
    float ReadFloat();
    // Bytes not yet read, buffered or not.
    uint64_t Remaining() const { return (size - position) + (bufferEnd - bufferPos); }
    void Close();

private:
    void Fill();

    const uint8_t* data;
    uint32_t size;
    uint32_t position;  // next byte of data that is not yet in the buffer
    size_t bufferPos;
    size_t bufferEnd;
    uint8_t buffer[BUFFER_SIZE];
};

// A signed 32-bit length, then that many single-byte characters; a negative length
// gives the empty string.
void ReadArchiveString(CSceneStream& stream, std::string& text);

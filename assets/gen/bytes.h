// Little-endian byte building for the formats the generators write.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/little_endian.h"

using Bytes = std::vector<uint8_t>;

// The caller reads the result straight from data; each write appends at its end, and only PatchU32
// goes back.
class CByteWriter {
public:
    Bytes data;
    void U8(uint32_t v) { data.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) { WriteLE16(Grow(2), v); }
    void U32(uint32_t v) { WriteLE32(Grow(4), v); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float f) {
        uint32_t v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Tag(const char* four) { Raw(four, 4); }
    void Raw(const void* p, size_t n) {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
    }
    void Append(const Bytes& b) { data.insert(data.end(), b.begin(), b.end()); }
    // The scene's string: a 32-bit length, then the characters, no terminator.
    void Str(const std::string& s) {
        I32(static_cast<int32_t>(s.size()));
        Raw(s.data(), s.size());
    }
    // Overwrites four bytes already written, such as a size field put down as 0 first. Nothing is
    // checked: at + 4 must not exceed data.size().
    void PatchU32(size_t at, uint32_t v) { WriteLE32(&data[at], v); }

private:
    // Returns the start of the n new bytes. The pointer holds only until the next append, which
    // may move the storage, and n must be above 0.
    uint8_t* Grow(size_t n) {
        data.resize(data.size() + n);
        return &data[data.size() - n];
    }
};

// Bounds-checked little-endian reading: every read fails softly past the end.
class CByteReader {
public:
    CByteReader(const uint8_t* p, size_t n) : base(p), size(n) {}
    bool Ok() const { return ok; }
    size_t Pos() const { return pos; }
    size_t Remaining() const { return ok ? size - pos : 0; }
    // Keeps pos <= size, so size - pos cannot wrap, whereas pos + n could for a huge n. A failure
    // is sticky: later reads return 0 and leave pos alone, so a caller may read a whole record and
    // test Ok() once.
    bool Need(size_t n) {
        if (!ok || n > size - pos) ok = false;
        return ok;
    }
    uint32_t U8() { return Need(1) ? base[pos++] : 0; }
    uint32_t U16() {
        if (!Need(2)) return 0;
        uint32_t v = ReadLE16(base + pos);
        pos += 2;
        return v;
    }
    uint32_t U32() {
        if (!Need(4)) return 0;
        uint32_t v = ReadLE32(base + pos);
        pos += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t v = U32();
        float f;
        std::memcpy(&f, &v, 4);
        return f;
    }
    // A negative length counts as an empty string, with only its four bytes consumed. If the
    // length itself cannot be read, n is 0 and Need(0) still reports the earlier failure.
    bool Str(std::string& out) {
        int32_t n = I32();
        out.clear();
        if (n < 0) return ok;
        if (!Need(static_cast<size_t>(n))) return false;
        out.assign(reinterpret_cast<const char*>(base + pos), static_cast<size_t>(n));
        pos += static_cast<size_t>(n);
        return true;
    }

private:
    const uint8_t* base;
    size_t size;
    size_t pos = 0;
    bool ok = true;
};


// In-memory stand-ins for the platform services the core talks to.
#pragma once
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/trail.h"
#include "platform/clock.h"
#include "platform/key_store.h"
#include "platform/message_box.h"
#include "platform/pixel_memory.h"
#include "platform/resource.h"
#include "tools/stepped_clock.h"

// Registry semantics: keys and value names match without regard to case, a query
// fails when the value does not fit the caller's buffer.
class CMemoryKeyStore : public CKeyStore {
public:
    struct SValue {
        // Kept as given to Put or SetValue; QueryValue does not report it.
        uint32_t type;
        std::vector<uint8_t> bytes;
    };
    typedef std::map<std::string, SValue> ValueMap;

    // Makes CreateKey and OpenKey both return 0, even for a key that exists.
    bool refuseKeys = false;
    std::map<std::string, ValueMap> keys;  // by lower-cased sub-key, value names lower-cased
    std::vector<std::string> writes;       // value names in the order SetValue saw them
    // Handles given out minus CloseKey calls: 0 when balanced, negative after one close too many.
    int openHandles = 0;

    // The lambda takes unsigned char because std::tolower is undefined for negative char values.
    static std::string Lower(const char* s) {
        std::string out(s);
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
        return out;
    }

    // Seeds a value without a handle and without an entry in `writes`, so a test can tell its own
    // setup from SetValue calls.
    void Put(const char* subKey, const char* name, uint32_t type, const void* data, size_t size) {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        keys[Lower(subKey)][Lower(name)] = SValue{type, std::vector<uint8_t>(p, p + size)};
    }

    KeyHandle CreateKey(const char* subKey) override {
        if (refuseKeys) return 0;
        // Indexing the map inserts an empty key if it is absent and leaves the values of an
        // existing one alone.
        keys[Lower(subKey)];
        return Handle(subKey);
    }
    KeyHandle OpenKey(const char* subKey) override {
        if (refuseKeys || !keys.count(Lower(subKey))) return 0;
        return Handle(subKey);
    }
    bool QueryValue(KeyHandle key, const char* name, void* data, uint32_t* size) override {
        // Handles count from 1, hence the - 1; for 0 or a number never given out, at() throws.
        ValueMap& values = keys[handles.at(key - 1)];
        auto it = values.find(Lower(name));
        // On entry *size is the buffer's capacity, on success the bytes copied: a 4-byte value
        // fails with 3 and sets 4 when given 260. Failure leaves both outputs untouched.
        if (it == values.end() || it->second.bytes.size() > *size) return false;
        // An empty vector may return a null data(), which memcpy must not receive even for zero
        // bytes.
        if (!it->second.bytes.empty()) std::memcpy(data, it->second.bytes.data(), it->second.bytes.size());
        *size = static_cast<uint32_t>(it->second.bytes.size());
        return true;
    }
    bool SetValue(KeyHandle key, const char* name, uint32_t type, const void* data, uint32_t size) override {
        // Logged in the caller's spelling, while the map below stores the name lower-cased.
        writes.push_back(name);
        const uint8_t* p = static_cast<const uint8_t*>(data);
        keys[handles.at(key - 1)][Lower(name)] = SValue{type, std::vector<uint8_t>(p, p + size)};
        return true;
    }
    // Only the count changes; a closed handle still resolves, since its entry in `handles`
    // remains.
    long CloseKey(KeyHandle) override {
        --openHandles;
        return 0;
    }

private:
    KeyHandle Handle(const char* subKey) {
        handles.push_back(Lower(subKey));
        ++openHandles;
        // The size after the push is the new entry's index plus one, which keeps 0 free to mean
        // failure.
        return handles.size();
    }
    std::vector<std::string> handles;
};

class CFakeResource : public CResourceSource {
public:
    std::vector<uint8_t> image;
    bool present = true;
    int askedFor = 0;

    bool LockRCData(int id, const uint8_t** data, uint32_t* size) override {
        // Recorded before the checks, so a refused request still shows which id was asked for.
        askedFor = id;
        if (!present || id != PACK_RESOURCE_ID || image.empty()) return false;
        *data = image.data();
        *size = static_cast<uint32_t>(image.size());
        return true;
    }
};

// Plain pixel memory that, once exhausted, fails the way an exhausted heap does: it throws.
class CFakePixelMemory : public CPixelMemory {
public:
    bool exhausted = false;
    bool Allocate(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) override {
        // Thrown before either output is written, so the caller has nothing to free.
        if (exhausted) throw CMemoryException();
        *bits = new uint32_t[size_t(width) * size_t(height)]();
        *handle = reinterpret_cast<uintptr_t>(*bits);
        return true;
    }
    // The handle is just the pointer's value, so `bits` alone releases the array from Allocate.
    void Free(uintptr_t, uint32_t* bits) override { delete[] bits; }
};

class CRecordingMessageBox : public CMessageBoxSink {
public:
    struct SShown {
        std::string text;
        std::string caption;
        unsigned flags;
    };
    std::vector<SShown> shown;
    // Copies both strings, so they can be checked after the caller's buffers are gone.
    void Show(const char* text, const char* caption, unsigned flags) override {
        shown.push_back(SShown{text, caption, flags});
    }
};

// Builds pack images for tests: a header, a directory, and the data after it.
struct SPackEntryFixture {
    std::string name;
    std::string data;
};

inline void PutLE32(std::vector<uint8_t>& image, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) image[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Lays out 8 header bytes, then 264 per entry (offset, size, 256 name bytes), then the data end to
// end. With two entries the data starts at 536, and offsets count from the start of the image.
inline std::vector<uint8_t> BuildPackImage(const std::vector<SPackEntryFixture>& entries) {
    size_t dataStart = 8 + 264 * entries.size();
    size_t total = dataStart;
    for (const auto& e : entries) total += e.data.size();
    std::vector<uint8_t> image(total, 0);
    image[0] = 'K';
    image[1] = 'C';
    image[2] = 'A';
    image[3] = 'P';
    PutLE32(image, 4, static_cast<uint32_t>(entries.size()));
    size_t at = dataStart;
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t entry = 8 + 264 * i;
        PutLE32(image, entry, static_cast<uint32_t>(at));
        PutLE32(image, entry + 4, static_cast<uint32_t>(entries[i].data.size()));
        // Shorter names are padded by the zero fill; one of 256 bytes or more is cut and has no
        // terminator.
        std::memcpy(&image[entry + 8], entries[i].name.data(), std::min<size_t>(entries[i].name.size(), 256));
        // Pointer arithmetic rather than &image[at]: when the last entry has no data, `at` equals
        // the image size and indexing would be out of range.
        std::memcpy(image.data() + at, entries[i].data.data(), entries[i].data.size());
        at += entries[i].data.size();
    }
    return image;
}

// Any bytes as a pack image, parsed from an exact-size copy (a read past it is a heap
// overflow that AddressSanitizer reports), once directly and once through the
// resource lookup that start-up uses. Whatever loads must match its directory.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/resource.h"
#include "resources/pack.h"

namespace {

uint32_t ReadLE32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

class CImageSource : public CResourceSource {
public:
    bool LockRCData(int id, const uint8_t** data, uint32_t* size) override {
        if (id != 144 || image == nullptr || length == 0) return false;
        *data = image;
        *size = length;
        return true;
    }
    const uint8_t* image = nullptr;
    uint32_t length = 0;
};

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    std::vector<uint8_t> image(data, data + size);
    CPack pack;
    bool loaded = pack.LoadImage(image.data(), uint32_t(image.size()));
    Check(pack.records.size() == pack.contents.size());
    Check(loaded || pack.GetCount() == 0);
    for (int i = 0; i < pack.GetCount(); ++i) {
        const SPackRecordHeader& header = pack.GetHeader(i);
        Check(std::memchr(header.name, '\0', sizeof header.name) != nullptr);
        Check(header.size == pack.contents[size_t(i)].size());
        // Entry i holds the bytes its directory entry points at.
        const uint8_t* entry = image.data() + 8 + 264 * size_t(i);
        uint32_t offset = ReadLE32(entry);
        Check(header.size == ReadLE32(entry + 4));
        Check(header.size == 0 || std::memcmp(pack.contents[size_t(i)].data(), image.data() + offset, header.size) == 0);
        int first = pack.FindRecord(header.name);
        Check(first >= 0 && first <= i);
        const uint8_t* found = nullptr;
        uint32_t foundSize = 0;
        Check(pack.GetRecord(header.name, &found, &foundSize));
        Check(foundSize == pack.GetHeader(first).size);
    }

    // The same image as resource 144 of the global pack.
    static CImageSource source;
    source.image = image.data();
    source.length = uint32_t(image.size());
    SetResourceSource(&source);
    bool global = LoadResourcePack(144);
    Check(global == loaded);
    if (global) {
        for (int i = 0; i < GetGlobalPack().GetCount(); ++i) {
            const uint8_t* bytes = nullptr;
            uint32_t count = 0;
            Check(GetPackResource(GetGlobalPack().GetHeader(i).name, &bytes, &count));
            Check(GetLastPackData() == bytes && GetLastPackSize() == count);
        }
    }
    SetResourceSource(nullptr);
    GetGlobalPack().Clear();
    return 0;
}

/*
 * Parses a packed archive into named blocks and answers lookups by name. Loading checks the header
 * and directory, then copies each entry into two parallel arrays, so the source image is not
 * needed afterwards. The free functions work on one shared pack and remember the last block found,
 * which lets a caller look up a name first and fetch its bytes separately. Those pointers lead
 * into the pack's own storage and hold only until it is cleared or loaded again.
 */
#include "resources/pack.h"

#include <cstring>
#include <new>

#include "base/little_endian.h"
#include "platform/resource.h"

namespace {

constexpr uint32_t PACK_MAGIC = 0x5041434B;  // "KCAP" as stored
constexpr uint32_t PACK_HEADER_SIZE = 8;
// Offset and length take 4 bytes each, followed by the name field: 4 + 4 + 256 = 264.
constexpr uint32_t PACK_ENTRY_SIZE = 264;
constexpr uint32_t PACK_NAME_SIZE = 256;

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameNameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        if (FoldCase(*a) != FoldCase(*b)) return false;
        // Both characters are equal here, so a zero means the two strings ended together; a mere
        // prefix has already failed above.
        if (*a == '\0') return true;
    }
}

CPack globalPack;
const uint8_t* lastPackData = nullptr;
uint32_t lastPackSize = 0;

}  // namespace

CPack::CPack() {}

CPack::~CPack() {}

bool CPack::Load(int resourceId) {
    const uint8_t* image = nullptr;
    uint32_t size = 0;
    // A missing or empty resource leaves the pack as it was.
    if (!LockRCDataResource(resourceId, &image, &size) || image == nullptr || size == 0) return false;
    return LoadImage(image, size);
}

bool CPack::LoadImage(const uint8_t* image, uint32_t size) {
    // Old records go first, so a rejected image leaves the pack empty.
    Clear();
    if (image == nullptr || size < PACK_HEADER_SIZE || ReadLE32(image) != PACK_MAGIC) {
        Clear();
        return false;
    }
    const uint32_t count = ReadLE32(image + 4);
    // The whole directory must lie inside the image before any entry is read.
    const uint64_t directoryEnd =
        static_cast<uint64_t>(PACK_HEADER_SIZE) + static_cast<uint64_t>(PACK_ENTRY_SIZE) * count;
    // Two entries need 8 + 264 * 2 = 536 bytes: a 536-byte image passes with a count of 2 and
    // fails with 3.
    if (directoryEnd > size) {
        Clear();
        return false;
    }
    try {
        for (uint32_t i = 0; i < count; ++i) {
            const uint8_t* entry = image + PACK_HEADER_SIZE + static_cast<size_t>(PACK_ENTRY_SIZE) * i;
            const uint32_t offset = ReadLE32(entry);
            const uint32_t length = ReadLE32(entry + 4);
            const char* name = reinterpret_cast<const char*>(entry + 8);
            // Names need their terminator inside the field, since they are read as C strings.
            // Offsets count from the start of the image, and a block may end exactly at its end.
            if (std::memchr(name, '\0', PACK_NAME_SIZE) == nullptr ||
                static_cast<uint64_t>(offset) + length > size) {
                Clear();
                return false;
            }
            AddRecord(name, image + offset, length);
        }
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    }
    return true;
}

void CPack::Clear() {
    // Swapping with an empty temporary frees the memory, which clear() would keep as capacity.
    std::vector<SPackRecordHeader>().swap(records);
    std::vector<std::vector<uint8_t>>().swap(contents);
}

bool CPack::AddRecord(const char* name, const uint8_t* data, uint32_t size) {
    SPackRecordHeader header;
    std::memset(&header, 0, sizeof header);
    if (name != nullptr) {
        // At most 255 bytes are copied, so the zeroed header keeps a terminator.
        size_t length = strnlen(name, PACK_NAME_SIZE - 1);
        std::memcpy(header.name, name, length);
    }
    header.size = size;
    std::vector<uint8_t> copy;
    if (size > 0 && data != nullptr) copy.assign(data, data + size);
    else header.size = 0;
    // Both arrays grow together, or neither does.
    contents.reserve(contents.size() + 1);
    // This push may throw while contents is unchanged; the next cannot, its room being reserved.
    records.push_back(header);
    contents.push_back(std::move(copy));
    return true;
}

int CPack::FindRecord(const char* name) const {
    if (name == nullptr) return -1;
    for (size_t i = 0; i < records.size(); ++i) {
        if (SameNameIgnoringCase(records[i].name, name)) return static_cast<int>(i);
    }
    return -1;
}

bool CPack::GetRecord(const char* name, const uint8_t** data, uint32_t* size) const {
    int index = FindRecord(name);
    // A miss leaves both outputs untouched, while an empty record counts as found, with null data
    // and size 0.
    if (index < 0) return false;
    *size = records[index].size;
    *data = contents[index].empty() ? nullptr : contents[index].data();
    return true;
}

bool LoadResourcePack(int resourceId) { return globalPack.Load(resourceId); }

bool GetPackResource(const char* name, const uint8_t** data, uint32_t* size) {
    const uint8_t* foundData = nullptr;
    uint32_t foundSize = 0;
    if (!globalPack.GetRecord(name, &foundData, &foundSize)) return false;
    // Only a hit gets here, so a failed lookup keeps the previous block.
    lastPackData = foundData;
    lastPackSize = foundSize;
    if (data) *data = foundData;
    if (size) *size = foundSize;
    return true;
}

const uint8_t* GetLastPackData() { return lastPackData; }

uint32_t GetLastPackSize() { return lastPackSize; }

CPack& GetGlobalPack() { return globalPack; }

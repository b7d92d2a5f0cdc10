// The resource pack: one "KCAP" archive of named byte blocks, parsed once at start-up.
#pragma once
#include <cstdint>
#include <vector>

struct SPackRecordHeader {
    uint32_t offset;  // unused after loading (0)
    uint32_t size;
    char name[256];
};

class CPack {
public:
    CPack();
    virtual ~CPack();
    bool Load(int resourceId);                           // from the executable's RCDATA
    bool LoadImage(const uint8_t* image, uint32_t size);  // the parse step of Load
    void Clear();
    bool AddRecord(const char* name, const uint8_t* data, uint32_t size);
    int FindRecord(const char* name) const;  // first case-insensitive match, or -1
    bool GetRecord(const char* name, const uint8_t** data, uint32_t* size) const;
    int GetCount() const { return static_cast<int>(records.size()); }
    const SPackRecordHeader& GetHeader(int index) const { return records[index]; }

    std::vector<SPackRecordHeader> records;
    std::vector<std::vector<uint8_t>> contents;
};

bool LoadResourcePack(int resourceId);
bool GetPackResource(const char* name, const uint8_t** data, uint32_t* size);
const uint8_t* GetLastPackData();
uint32_t GetLastPackSize();
CPack& GetGlobalPack();

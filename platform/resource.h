// The executable's own resources: the pack image (RCDATA 144 on Windows, an image
// linked into the program on Linux).
#pragma once
#include <cstdint>

class CResourceSource {
public:
    virtual ~CResourceSource() {}
    // Finds, loads and locks an RCDATA resource; false when it is missing or empty.
    virtual bool LockRCData(int id, const uint8_t** data, uint32_t* size) = 0;
};

// The installed source; without one every resource is missing.
CResourceSource& GetResourceSource();
void SetResourceSource(CResourceSource* source);

inline bool LockRCDataResource(int id, const uint8_t** data, uint32_t* size) {
    return GetResourceSource().LockRCData(id, data, size);
}

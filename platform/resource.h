// The executable's own resources: the pack image (an RCDATA resource on Windows, an
// image linked into the program on Linux) and the preview picture.
#pragma once
#include <cstdint>

#include "platform/resource_ids.h"

constexpr int PACK_RESOURCE_ID = ZENTHOR_PACK_RESOURCE;        // RCDATA: the resource pack
constexpr int PREVIEW_BITMAP_ID = ZENTHOR_PREVIEW_RESOURCE;    // BITMAP: 200 x 150 at 24 bits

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

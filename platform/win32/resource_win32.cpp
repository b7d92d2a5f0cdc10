// RCDATA resources of the executable itself (the pack is 144).
#include <windows.h>

#include "platform/resource.h"
#include "platform/win32/win32_services.h"

namespace {
class CRCDataSource : public CResourceSource {
public:
    // The null module means the executable itself. The data stays inside the loaded image, so it
    // is read-only, needs no freeing and lives as long as the program. Both outputs are written
    // only on success.
    bool LockRCData(int id, const uint8_t** data, uint32_t* size) override {
        HRSRC found = ::FindResourceA(nullptr, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
        if (!found) return false;
        DWORD length = ::SizeofResource(nullptr, found);
        // An empty resource counts as missing.
        if (length == 0) return false;
        HGLOBAL loaded = ::LoadResource(nullptr, found);
        if (!loaded) return false;
        const void* locked = ::LockResource(loaded);
        if (!locked) return false;
        *data = static_cast<const uint8_t*>(locked);
        *size = length;
        return true;
    }
};
}  // namespace

CResourceSource& PlatformResourceSource() {
    static CRCDataSource source;
    return source;
}

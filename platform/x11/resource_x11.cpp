// The pack image is linked into the program (programs/pack_blob.S); programs that
// carry no pack (tests, tools) get weak empty symbols and a missing resource.
#include <cstdint>

#include "platform/resource.h"
#include "platform/x11/x11_services.h"

extern "C" {
extern const uint8_t zenthor_pack_start[] __attribute__((weak));
extern const uint8_t zenthor_pack_end[] __attribute__((weak));
}

namespace {
class CLinkedResource : public CResourceSource {
public:
    bool LockRCData(int id, const uint8_t** data, uint32_t* size) override {
        if (id != PACK_RESOURCE_ID || !zenthor_pack_start || !zenthor_pack_end) return false;
        uint32_t length = static_cast<uint32_t>(zenthor_pack_end - zenthor_pack_start);
        if (length == 0) return false;
        *data = zenthor_pack_start;
        *size = length;
        return true;
    }
};
}  // namespace

CResourceSource& PlatformResourceSource() {
    static CLinkedResource source;
    return source;
}

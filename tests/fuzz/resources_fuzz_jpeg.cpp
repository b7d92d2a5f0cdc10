#include "resources/image_decode.h"
#include "tests/fuzz/fuzz_entry.h"

volatile uint32_t PixelSink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    InstallEntry("fuzz.jpg", data, size);
    CSmartPtr<CDIB32> image;
    if (JPGResource2DIB32("fuzz.jpg", image)) {
        uint32_t sum = 0;
        const uint32_t* bits = image->GetBits();
        for (int64_t k = 0; k < int64_t(image->GetWidth()) * image->GetHeight(); ++k) sum += bits[k];
        PixelSink = sum;
    }
    return 0;
}

// The JPEG decoder under any bytes.
#include "tests/fuzz/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecodeEntry("fuzz.jpg", data, size, JPGResource2DIB32);
    return 0;
}

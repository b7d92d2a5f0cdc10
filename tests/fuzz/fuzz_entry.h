// Each fuzz input becomes one pack entry, exactly its own size, so any read past the
// entry is a heap overflow that AddressSanitizer reports.
#pragma once
#include <cstddef>
#include <cstdint>

#include "resources/image_decode.h"
#include "resources/pack.h"

inline void InstallEntry(const char* name, const uint8_t* data, size_t size) {
    GetGlobalPack().Clear();
    GetGlobalPack().AddRecord(name, data, static_cast<uint32_t>(size));
}

inline volatile uint32_t PixelSink;

// The input as the entry `name`, decoded by `decode`; every pixel the decoder claims
// to have written is read once.
inline void DecodeEntry(const char* name, const uint8_t* data, size_t size,
                        bool (*decode)(const char*, CSmartPtr<CDIB32>&)) {
    InstallEntry(name, data, size);
    CSmartPtr<CDIB32> image;
    if (!decode(name, image)) return;
    uint32_t sum = 0;
    const uint32_t* bits = image->GetBits();
    for (int64_t k = 0; k < int64_t(image->GetWidth()) * image->GetHeight(); ++k) sum += bits[k];
    PixelSink = sum;
}

// Each fuzz input becomes one pack entry, exactly its own size, so any read past the
// entry is a heap overflow that AddressSanitizer reports.
#pragma once
#include <cstddef>
#include <cstdint>

#include "resources/pack.h"

inline void InstallEntry(const char* name, const uint8_t* data, size_t size) {
    GetGlobalPack().Clear();
    GetGlobalPack().AddRecord(name, data, static_cast<uint32_t>(size));
}

// Writing and inspecting "KCAP" pack images, and the list of what ours holds.
#pragma once
#include <string>
#include <vector>

#include "assets/gen/bytes.h"

struct SPackEntry {
    std::string name;
    Bytes data;
};

// The shipped entry names, in directory order.
const std::vector<std::string>& PackEntryNames();
// Generates the bytes of one shipped entry (the font entry needs the TrueType face).
Bytes MakePackEntry(const std::string& name, const std::string& fontPath);

// Magic, count, 264-byte directory entries, then the data in directory order.
Bytes EncodePack(const std::vector<SPackEntry>& entries);
// Parses a pack image; false (and nothing trusted) when the directory or an
// entry reaches outside the image or the magic is wrong.
bool DecodePack(const Bytes& image, std::vector<SPackEntry>& entries);

// One line per entry for `packtool list`: format and size facts read from the bytes.
std::string DescribeEntry(const SPackEntry& entry);

// Facts read back from entry headers, each reader bounds-checked.
struct SImageInfo {
    std::string format;  // "JPEG" or "TGA"
    int width = 0, height = 0, components = 0, bits = 0;
};
bool ProbeJpeg(const Bytes& data, SImageInfo& info);
bool ProbeTga(const Bytes& data, SImageInfo& info);

struct SWavInfo {
    uint32_t channels = 0, rate = 0, bits = 0, dataSize = 0, formatTag = 0, fmtSize = 0;
};
// The canonical 44-byte header: RIFF, WAVE, "fmt " at 12, "data" at 36, data within the entry.
bool ProbeWav(const Bytes& data, SWavInfo& info);

struct SSceneInfo {
    std::vector<std::string> textures;
    struct SObjectInfo {
        std::string name;
        int vertices = 0, triangles = 0, groups = 0;
        std::vector<uint32_t> materials;
    };
    std::vector<SObjectInfo> objects;
    float boundsMin[3] = {0, 0, 0}, boundsMax[3] = {0, 0, 0};
    size_t consumed = 0;
};
// Reads a scene file the way the program's loader walks it, without drawing
// anything; false when the data runs out or an index is out of range.
bool ProbeScene(const Bytes& data, SSceneInfo& info, std::string& error);

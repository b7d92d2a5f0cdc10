// Shared by the content tests: the shipped pack file, read once.
#pragma once
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Reads whole files into byte vectors for tests. The pack is loaded on the first call and then
// shared by reference, while a file that cannot be opened yields an empty vector.
inline const std::vector<uint8_t>& ShippedPackBytes() {
    static const std::vector<uint8_t> bytes = [] {
        std::ifstream f(ZENTHOR_TEST_PACK_FILE, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }();
    return bytes;
}

inline std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The asset tool: builds the pack and the icon from the
// generators, and lists what any pack holds.
//   packtool build <pack> <font.ttf>
//   packtool list <pack>
//   packtool icon <ico>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "assets/gen/pack_file.h"
#include "assets/gen/pictures.h"

namespace {

bool ReadFile(const std::string& path, Bytes& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Written to a temporary name and renamed, so a failed run never leaves a
// half-written file that the build would take as up to date.
bool WriteFile(const std::string& path, const Bytes& data) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) return false;
        f.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!f) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: packtool build <pack> <font.ttf>\n"
                 "       packtool list <pack>\n"
                 "       packtool icon <ico>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    const std::string cmd = argv[1];
    try {
        if (cmd == "build" && argc == 4) {
            std::vector<SPackEntry> entries;
            for (const std::string& name : PackEntryNames()) entries.push_back({name, MakePackEntry(name, argv[3])});
            if (!WriteFile(argv[2], EncodePack(entries))) {
                std::fprintf(stderr, "packtool: cannot write %s\n", argv[2]);
                return 1;
            }
            return 0;
        }
        if (cmd == "list" && argc == 3) {
            Bytes image;
            std::vector<SPackEntry> entries;
            if (!ReadFile(argv[2], image)) {
                std::fprintf(stderr, "packtool: cannot read %s\n", argv[2]);
                return 1;
            }
            if (!DecodePack(image, entries)) {
                std::fprintf(stderr, "packtool: %s is not a consistent pack\n", argv[2]);
                return 1;
            }
            std::printf("%s: %zu bytes, %zu entries\n", argv[2], image.size(), entries.size());
            for (size_t i = 0; i < entries.size(); ++i) std::printf("%2zu %s\n", i, DescribeEntry(entries[i]).c_str());
            return 0;
        }
        if (cmd == "icon" && argc == 3) return WriteFile(argv[2], MakeIcon()) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "packtool: %s\n", e.what());
        return 1;
    }
    return Usage();
}

// Placeholder pack builder: writes an empty "KCAP" pack.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc != 3 || std::strcmp(argv[1], "build") != 0) return 2;
    FILE* f = std::fopen(argv[2], "wb");
    if (!f) return 1;
    const unsigned char header[8] = {'K', 'C', 'A', 'P', 0, 0, 0, 0};
    std::fwrite(header, 1, 8, f);
    return std::fclose(f) == 0 ? 0 : 1;
}

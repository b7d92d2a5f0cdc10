/*
 * Ties every shipped pack entry to the function that generates its bytes, writes and reads the
 * pack container, and recognises entries again from their bytes alone. One static table holds
 * names, order and makers; PackEntryNames and MakePackEntry both walk it, so the two agree.
 * EncodePack lays entries out one after another, and DecodePack hands an image to the program's
 * CPack. The probes fill small info structs from raw bytes, and DescribeEntry tries them in a
 * fixed order to print its summary.
 */
#include "assets/gen/pack_file.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "assets/gen/font.h"
#include "assets/gen/scene_gen.h"
#include "assets/gen/sounds.h"
#include "assets/gen/textures.h"
#include "base/scene_facts.h"
#include "resources/pack.h"

namespace {

// What makes each entry's bytes; the font entry needs the TrueType face.
using EntryMaker = Bytes (*)(const std::string& fontPath);

// The generator is a template argument, so each instantiation is an ordinary function that fits
// EntryMaker and the table can hold plain pointers. The font path is accepted and ignored.
template <SImage (*Picture)()>
Bytes AsTga(const std::string&) {
    return EncodeTga(Picture());
}
template <SImage (*Picture)(), int QUALITY = 88>
Bytes AsJpeg(const std::string&) {
    return EncodeJpeg(Picture(), QUALITY);
}
template <Bytes (*Make)()>
Bytes AsIs(const std::string&) {
    return Make();
}
Bytes FontGrid(const std::string& fontPath) { return EncodeTga(BakeFontGrid(fontPath)); }
// EncodeScene stores each mesh's material as an index into SceneTextures() and throws if a mesh
// names a texture that list lacks.
Bytes DeskScene(const std::string&) { return EncodeScene(SceneTextures(), BuildDeskScene()); }

// The table below is sized by PACK_ENTRY_COUNT: a row too many fails to compile, but a row too few
// leaves null pointers at the end, which PackEntryNames would turn into strings. Change the count
// and the rows together.
struct SEntrySource {
    const char* name;
    EntryMaker make;
};

// The shipped entries in directory order, each with what makes it.
const SEntrySource ENTRY_SOURCES[PACK_ENTRY_COUNT] = {
    {PACK_SPARKLE, AsJpeg<Sparkle>},
    {PACK_SKULL_SILHOUETTE, AsTga<SkullSilhouette>},
    {PACK_SMOKE, AsTga<Smoke>},
    {PACK_FONT, FontGrid},
    {PACK_SCENE, DeskScene},
    {PACK_BIRD1, AsIs<Bird1Sound>},
    {PACK_BIRD3, AsIs<Bird3Sound>},
    {PACK_NIGHT_LOOP, AsIs<NightLoopSound>},
    {PACK_THUNDER1, AsIs<Thunder1Sound>},
    {PACK_THUNDER2, AsIs<Thunder2Sound>},
    {PACK_FOREST, AsTga<Forest>},
    {PACK_MOON, AsJpeg<Moon>},
    {PACK_BLACK_GLASS, AsJpeg<Black>},
    {PACK_BLUE_GEM, AsJpeg<BlueGemMap>},
    {PACK_BOOK_PAGES, AsJpeg<BookPages>},
    {PACK_BOOK1, AsJpeg<RedBookCover>},
    {PACK_BOOK2, AsJpeg<GreenBookCover>},
    {PACK_BRONZE, AsJpeg<Bronze>},
    {PACK_BUBBLE, AsJpeg<Bubble>},
    {PACK_BRASS, AsJpeg<Brass>},
    {PACK_WAX, AsJpeg<WaxMap>},
    {PACK_COPPER, AsJpeg<Copper>},
    {PACK_FLARE, AsJpeg<Flare>},
    {PACK_STEEL, AsJpeg<SteelMap>},
    {PACK_OLD_WOOD, AsJpeg<OldWood>},
    {PACK_FEATHER, AsJpeg<Feather>},
    {PACK_RED_GEM, AsJpeg<RedGemMap>},
    {PACK_BONE, AsJpeg<Bone>},
    {PACK_CAULDRON_IRON, AsJpeg<IronMap>},
    // The sky is magnified many times over at the low views, where the coarser
    // quantisation's 8 x 8 blocks would show.
    {PACK_FOG, AsJpeg<Fog, 95>},
};

}  // namespace

const std::vector<std::string>& PackEntryNames() {
    // Built on the first call and kept for the program's life, so callers may hold the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const SEntrySource& e : ENTRY_SOURCES) list.push_back(e.name);
        return list;
    }();
    return names;
}

Bytes MakePackEntry(const std::string& name, const std::string& fontPath) {
    for (const SEntrySource& e : ENTRY_SOURCES)
        if (name == e.name) return e.make(fontPath);
    throw std::invalid_argument("unknown pack entry " + name);
}

Bytes EncodePack(const std::vector<SPackEntry>& entries) {
    CByteWriter w;
    w.Tag("KCAP");
    w.U32(static_cast<uint32_t>(entries.size()));
    // Data starts after the 8-byte head (magic and count) and one 264-byte record per entry:
    // offset 4, size 4, name 256. With two entries the first lies at 8 + 528 = 536; if it holds
    // 100 bytes, the second lies at 636.
    uint32_t offset = 8 + 264 * static_cast<uint32_t>(entries.size());
    for (const SPackEntry& e : entries) {
        // At most 255 characters, so the 256-byte field keeps at least one zero after the name.
        if (e.name.size() > 255) throw std::invalid_argument("pack name too long: " + e.name);
        w.U32(offset);
        w.U32(static_cast<uint32_t>(e.data.size()));
        char field[256] = {};
        e.name.copy(field, e.name.size());
        w.Raw(field, sizeof field);
        offset += static_cast<uint32_t>(e.data.size());
    }
    // The same order as the directory loop, since the offsets were summed in that order.
    for (const SPackEntry& e : entries) w.Append(e.data);
    return w.data;
}

bool DecodePack(const Bytes& image, std::vector<SPackEntry>& entries) {
    // The program's own reader, so the tool judges a pack exactly as the saver does.
    entries.clear();
    // LoadImage gets a 32-bit length; a larger size would be cut down by the cast. The list is
    // already cleared, so a failed decode leaves it empty.
    if (image.size() > 0xffffffffu) return false;
    CPack pack;
    if (!pack.LoadImage(image.data(), static_cast<uint32_t>(image.size()))) return false;
    for (int i = 0; i < pack.GetCount(); ++i) {
        SPackEntry e;
        e.name = pack.GetHeader(i).name;
        e.data = pack.contents[size_t(i)];
        entries.push_back(std::move(e));
    }
    return true;
}

bool ProbeJpeg(const Bytes& d, SImageInfo& info) {
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
    size_t p = 2;
    while (p + 4 <= d.size()) {
        if (d[p] != 0xFF) return false;
        uint8_t marker = d[p + 1];
        // A marker may be preceded by extra FF fill bytes; step over one and look again.
        if (marker == 0xFF) {
            ++p;
            continue;
        }
        uint32_t len = ReadLE16(&d[p + 2]);
        // Bytes 00 11 are read as 0x1100 and swapped to 0x0011, 17. The length counts its own two
        // bytes but not the marker's, hence the p + 2 + len here and in the step to the next
        // segment.
        len = ((len & 0xff) << 8) | (len >> 8);  // segment lengths are big-endian
        if (len < 2 || p + 2 + len > d.size()) return false;
        // C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding conditioning).
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // The six bytes read from s end at p + 9, which a length of 8 just covers.
            if (len < 8) return false;
            const uint8_t* s = &d[p + 4];
            info.format = "JPEG";
            info.bits = s[0];
            info.height = (s[1] << 8) | s[2];
            info.width = (s[3] << 8) | s[4];
            info.components = s[5];
            return true;
        }
        p += 2 + len;
    }
    return false;
}

bool ProbeTga(const Bytes& d, SImageInfo& info) {
    if (d.size() < 18) return false;
    int depth = d[16];
    if (depth != 8 && depth != 24 && depth != 32) return false;
    info.format = "TGA";
    info.width = static_cast<int>(ReadLE16(&d[12]));
    info.height = static_cast<int>(ReadLE16(&d[14]));
    info.bits = depth;
    info.components = depth / 8;
    // Header, the ID field whose length is byte 0, then uncompressed pixels. Summed in 64 bits
    // because 65535 x 65535 x 4 is about 17 billion. TGA has no magic at its start, so the depth
    // and this size are the whole test.
    uint64_t need = 18 + uint64_t(d[0]) + uint64_t(info.width) * info.height * (depth / 8);
    return need <= d.size();
}

bool ProbeWav(const Bytes& d, SWavInfo& info) {
    if (d.size() < 44) return false;
    if (std::memcmp(&d[0], "RIFF", 4) || std::memcmp(&d[8], "WAVE", 4) || std::memcmp(&d[12], "fmt ", 4) ||
        std::memcmp(&d[36], "data", 4))
        return false;
    info.fmtSize = ReadLE32(&d[16]);
    info.formatTag = ReadLE16(&d[20]);
    info.channels = ReadLE16(&d[22]);
    info.rate = ReadLE32(&d[24]);
    info.bits = ReadLE16(&d[34]);
    info.dataSize = ReadLE32(&d[40]);
    // Widened first, so a data size near 4 GB cannot wrap round and pass.
    return uint64_t(info.dataSize) + 44 <= d.size();
}

bool ProbeScene(const Bytes& data, SSceneInfo& info, std::string& error) {
    CByteReader r(data.data(), data.size());
    info = SSceneInfo();
    // Stays true until one vertex is read, across all objects: the zeroed bounds would otherwise
    // drag the origin into the box.
    bool first = true;
    int32_t textures = r.I32();
    for (int32_t i = 0; r.Ok() && i < textures; ++i) {
        std::string name;
        if (r.Str(name)) info.textures.push_back(name);
    }
    int32_t objects = r.I32();
    for (int32_t o = 0; r.Ok() && o < objects; ++o) {
        SSceneInfo::SObjectInfo obj;
        r.Str(obj.name);
        int32_t nv = r.I32();
        for (int32_t v = 0; r.Ok() && v < nv; ++v) {
            // Braced initialisers run left to right, so x, y and z come in file order. The two
            // reads after it step over u and v.
            float p[3] = {r.F32(), r.F32(), r.F32()};
            r.F32();
            r.F32();
            if (!r.Ok()) break;
            for (int k = 0; k < 3; ++k) {
                if (first || p[k] < info.boundsMin[k]) info.boundsMin[k] = p[k];
                if (first || p[k] > info.boundsMax[k]) info.boundsMax[k] = p[k];
            }
            first = false;
        }
        obj.vertices = nv < 0 ? 0 : nv;
        int32_t nf = r.I32();
        int32_t read = 0;
        while (r.Ok() && read < nf) {
            uint32_t material = r.U32();
            int32_t g = r.I32();
            if (!r.Ok()) break;
            // A group of zero triangles would not advance the count and a negative one would turn
            // it back.
            if (g <= 0) {
                error = obj.name + ": empty face group";
                return false;
            }
            if (material >= info.textures.size()) {
                error = obj.name + ": material out of range";
                return false;
            }
            obj.materials.push_back(material);
            ++obj.groups;
            for (int32_t t = 0; r.Ok() && t < g; ++t) {
                uint32_t a = r.U16(), b = r.U16(), c = r.U16();
                // Ok() is tested first, so running out of data is reported as that and not as a
                // bad index.
                if (r.Ok() && (a >= uint32_t(obj.vertices) || b >= uint32_t(obj.vertices) || c >= uint32_t(obj.vertices))) {
                    error = obj.name + ": vertex index out of range";
                    return false;
                }
            }
            read += g;
        }
        obj.triangles = read;
        if (r.Ok()) info.objects.push_back(obj);
    }
    // The loops above just stop when a read fails; this one test turns that into an error.
    if (!r.Ok()) {
        error = "data ends early";
        return false;
    }
    info.consumed = r.Pos();
    return true;
}

std::string DescribeEntry(const SPackEntry& e) {
    char line[512];
    std::string head;
    std::snprintf(line, sizeof line, "%-18s %8zu  ", e.name.c_str(), e.data.size());
    head = line;
    SImageInfo img;
    SWavInfo wav;
    if (ProbeWav(e.data, wav)) {
        std::snprintf(line, sizeof line, "WAV  format %u, %u channel(s), %u Hz, %u bits, fmt %u bytes, %u data bytes",
                      wav.formatTag, wav.channels, wav.rate, wav.bits, wav.fmtSize, wav.dataSize);
        return head + line;
    }
    // Same order as the program: TGA first, then JPEG.
    if (ProbeTga(e.data, img) || ProbeJpeg(e.data, img)) {
        std::snprintf(line, sizeof line, "%-4s %d x %d, %s", img.format.c_str(), img.width, img.height,
                      img.format == "TGA" ? (img.bits == 8 ? "8-bit grey" : (img.bits == 32 ? "32-bit with alpha" : "24-bit"))
                                          : (img.components == 1 ? "greyscale" : "colour"));
        return head + line;
    }
    SSceneInfo scene;
    std::string error;
    // A scene has no magic either, so it must also use up the entry exactly; bytes left over make
    // it "unknown".
    if (ProbeScene(e.data, scene, error) && scene.consumed == e.data.size()) {
        long vertices = 0, triangles = 0;
        for (const auto& o : scene.objects) {
            vertices += o.vertices;
            triangles += o.triangles;
        }
        std::snprintf(line, sizeof line,
                      "scene %zu textures, %zu objects, %ld vertices, %ld triangles, bounds (%g %g %g) to (%g %g %g)",
                      scene.textures.size(), scene.objects.size(), vertices, triangles, scene.boundsMin[0],
                      scene.boundsMin[1], scene.boundsMin[2], scene.boundsMax[0], scene.boundsMax[1], scene.boundsMax[2]);
        std::string out = head + line;
        for (const auto& o : scene.objects) {
            // An object without triangles has no face group and so no material, shown as "-".
            // Otherwise ProbeScene has already checked the index against the texture list.
            std::snprintf(line, sizeof line, "\n    %-16s %6d vertices %6d triangles  %s", o.name.c_str(), o.vertices,
                          o.triangles, o.materials.empty() ? "-" : scene.textures[o.materials[0]].c_str());
            out += line;
        }
        return out;
    }
    return head + "unknown";
}

// The generators themselves: reproducible output, `packtool list`, and readers
// that stay inside their input whatever the bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "assets/gen/pack_file.h"
#include "tests/unit/assets_shipped.h"
#include "tests/unit/temp_folder.h"

namespace {

// Runs the tool with arguments, no shell in between; stdout to `out` when given.
int RunTool(const std::vector<std::string>& args, const std::string& out = "") {
    // The first argument is the program path itself, since execv gets argv[0] and searches no
    // PATH. Redirection happens in the child, so the test's own stdout stays where it was and the
    // new one carries over into the tool.
    pid_t pid = fork();
    if (pid == 0) {
        if (!out.empty()) {
            FILE* f = std::freopen(out.c_str(), "w", stdout);
            // _exit leaves without running the exit handlers or flushing the stdio buffers copied
            // from the test process. 127 stands apart from the 0 and 1 the tests expect.
            if (!f) _exit(127);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // A tool killed by a signal gives -1, as a failed fork or wait does, so a crash cannot pass
    // for an expected refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(AssetBuild, TwoBuildsGiveTheSameBytesAsTheShippedOutputs) {
    CTempFolder a("content"), b("content");
    ASSERT_FALSE(a.path.empty());
    ASSERT_FALSE(b.path.empty());
    for (CTempFolder* d : {&a, &b}) {
        ASSERT_EQ(RunTool({ZENTHOR_TEST_PACKTOOL, "build", d->File("p.pack"), ZENTHOR_TEST_FONT}), 0);
        ASSERT_EQ(RunTool({ZENTHOR_TEST_PACKTOOL, "icon", d->File("p.ico")}), 0);
    }
    for (const char* name : {"p.pack", "p.ico"}) {
        std::vector<uint8_t> first = ReadWholeFile(a.path + "/" + name), second = ReadWholeFile(b.path + "/" + name);
        ASSERT_FALSE(first.empty()) << name;
        EXPECT_TRUE(first == second) << name << " differs between two builds";
    }
    EXPECT_TRUE(ReadWholeFile(a.path + "/p.pack") == ShippedPackBytes()) << "the shipped pack is not what the tool makes";
}

TEST(AssetBuild, ListShowsEveryEntryWithItsFormat) {
    CTempFolder d("content");
    std::string out = d.File("list.txt");
    ASSERT_EQ(RunTool({ZENTHOR_TEST_PACKTOOL, "list", ZENTHOR_TEST_PACK_FILE}, out), 0);
    std::vector<uint8_t> bytes = ReadWholeFile(out);
    std::string text(bytes.begin(), bytes.end());
    for (const std::string& name : PackEntryNames()) EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_NE(text.find("30 entries"), std::string::npos);
    EXPECT_NE(text.find("JPEG 64 x 64, greyscale"), std::string::npos);
    EXPECT_NE(text.find("TGA  256 x 256, 32-bit with alpha"), std::string::npos);
    EXPECT_NE(text.find("WAV  format 1, 1 channel(s), 11025 Hz, 8 bits"), std::string::npos);
    EXPECT_NE(text.find("bounds (-15 -15 -6) to (15 15 0.4)"), std::string::npos);
    // A file that is not a pack is refused with a failure status.
    std::string junk = d.File("junk.pack");
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("KCAP\x05\x00\x00\x00", f);
    std::fclose(f);
    EXPECT_EQ(RunTool({ZENTHOR_TEST_PACKTOOL, "list", junk}, d.File("junk.txt")), 1);
}

TEST(AssetBuild, OutputsAreTheResourceFormatsTheProgramsEmbed) {
    std::vector<uint8_t> bmp = ReadWholeFile(ZENTHOR_TEST_PREVIEW_BMP);
    // 14 bytes of file header and 40 of info header, then the pixels. A row is 200 * 3 = 600
    // bytes, already a multiple of 4, so there is no padding: 90054 in all.
    ASSERT_EQ(bmp.size(), 54u + 200 * 150 * 3);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(ReadLE32(&bmp[18]), 200u);
    EXPECT_EQ(ReadLE32(&bmp[22]), 150u);
    EXPECT_EQ(ReadLE16(&bmp[28]), 24u);
    std::vector<uint8_t> ico = ReadWholeFile(ZENTHOR_TEST_ICON_FILE);
    // 6 bytes of icon header plus one 16-byte directory entry, which covers the fixed offsets read
    // below.
    ASSERT_GE(ico.size(), 22u);
    EXPECT_EQ(ReadLE16(&ico[2]), 1u) << "icon type";
    EXPECT_EQ(ReadLE16(&ico[4]), 1u) << "one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    EXPECT_EQ(ico[8], 16) << "16 colours";
    uint32_t bytes = ReadLE32(&ico[14]), offset = ReadLE32(&ico[18]);
    ASSERT_EQ(offset + bytes, ico.size());
    EXPECT_EQ(ReadLE32(&ico[offset + 4]), 32u);
    // The height counts the 32 colour rows and the 32 mask rows together.
    EXPECT_EQ(ReadLE32(&ico[offset + 8]), 64u) << "colour and mask rows";
    EXPECT_EQ(ReadLE16(&ico[offset + 14]), 4u) << "bits per pixel";
    // Header 40, palette 16 * 4 = 64, colours 32 * 32 / 2 = 512, mask 32 * 32 / 8 = 128: 744
    // bytes.
    EXPECT_EQ(bytes, 40u + 64 + 512 + 128);
}

// Every reader of the tool is given every cut of real entries and some
// corrupted ones: it must answer, never read past the end (the sanitizers watch).
TEST(AssetBuild, ReadersStayInsideTruncatedAndCorruptInput) {
    std::vector<SPackEntry> entries;
    ASSERT_TRUE(DecodePack(ShippedPackBytes(), entries));
    for (const SPackEntry& e : entries) {
        // Up to 4096 bytes every length is tried; above that the cuts are spread out. 10000 bytes
        // give a step of 19 and 527 cuts.
        const size_t step = e.data.size() > 4096 ? e.data.size() / 509 : 1;
        for (size_t cut = 0; cut < e.data.size(); cut += step) {
            // A separate copy that ends at the cut, so a read beyond it leaves the allocation
            // instead of landing in the rest of the entry.
            Bytes part(e.data.begin(), e.data.begin() + static_cast<long>(cut));
            SImageInfo img;
            SWavInfo wav;
            SSceneInfo scene;
            std::string error;
            ProbeJpeg(part, img);
            ProbeTga(part, img);
            // A cut WAV no longer holds its data; a cut scene runs out before its last object.
            EXPECT_FALSE(ProbeWav(part, wav)) << e.name << " cut at " << cut;
            if (e.name == "out.3db") {
                EXPECT_FALSE(ProbeScene(part, scene, error)) << "cut at " << cut;
            }
            DescribeEntry({e.name, part});
        }
    }
    // Counts that promise more than there is.
    const uint8_t hugeCount[] = {'K', 'C', 'A', 'P', 0xff, 0xff, 0xff, 0xff};
    std::vector<SPackEntry> none;
    EXPECT_FALSE(DecodePack(Bytes(hugeCount, hugeCount + 8), none));
    Bytes pack = ShippedPackBytes();
    // The first record starts at 8, after the magic and the count, and its size sits 4 bytes in,
    // low byte first. Three 0xff bytes make it at least 16777215.
    pack[8 + 4] = 0xff;  // first entry's size now runs past the end
    pack[8 + 5] = 0xff;
    pack[8 + 6] = 0xff;
    EXPECT_FALSE(DecodePack(pack, none));
    SSceneInfo scene;
    std::string error;
    // Read low byte first this is 2147483647, the largest positive int32, so a check for counts
    // below zero would not catch it.
    const uint8_t negative[] = {0xff, 0xff, 0xff, 0x7f};  // texture count far beyond the data
    EXPECT_FALSE(ProbeScene(Bytes(negative, negative + 4), scene, error));
}

}  // namespace

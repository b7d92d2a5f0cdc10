// The pack reader against crafted images: lookups, and images that must be refused.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "tests/unit/fake_services.h"
#include "base/random.h"
#include "resources/pack.h"

namespace {

// Loads hand-built pack images and checks name lookup, refusal of damaged images, and the global
// pack filled from a resource. The tests patch images by fixed offsets: an 8-byte header with the
// count at byte 4, then 264 bytes per entry holding offset, size and a 256-byte name, then the
// data. Integers are little-endian. A refused image must leave the pack empty, even if it held
// records before. The global tests also share an installed resource source and a last-found pair,
// which successful lookups update.
std::vector<SPackEntryFixture> SampleEntries() {
    return {{"SPARKLE.JPG", "sparkle"}, {"texture/font.tga", "font-bytes"}, {"moon.jpg", "moon"},
            {"Dup.wav", "first"},       {"dup.WAV", "second"},              {"empty.bin", ""}};
}

std::string RecordText(const CPack& pack, const char* name) {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    // The marker text keeps an absent name distinct from a record that is present but empty.
    if (!pack.GetRecord(name, &data, &size)) return "<missing>";
    return std::string(reinterpret_cast<const char*>(data), size);
}

TEST(PackLookup, FindsNamesWithoutRegardToCaseAndFirstDuplicateWins) {
    CPack pack;
    std::vector<uint8_t> image = BuildPackImage(SampleEntries());
    ASSERT_TRUE(pack.LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    // Both spellings of the duplicate name are kept as records; only the lookup prefers the first.
    ASSERT_EQ(pack.GetCount(), 6);

    // Apart from case the whole name must match: a trailing space, a missing extension, a
    // backslash for a slash or a dropped directory all miss.
    struct SCase {
        const char* ask;
        const char* expected;
    } cases[] = {
        {"sparkle.jpg", "sparkle"},     {"SPARKLE.JPG", "sparkle"},   {"Texture/Font.TGA", "font-bytes"},
        {"MOON.JPG", "moon"},           {"DUP.wav", "first"},         {"dup.wav", "first"},
        {"moon.jpg ", "<missing>"},     {"moon", "<missing>"},        {"texture\\font.tga", "<missing>"},
        {"font.tga", "<missing>"},      {"", "<missing>"},
    };
    for (const SCase& c : cases) EXPECT_EQ(RecordText(pack, c.ask), c.expected) << c.ask;
    EXPECT_EQ(pack.FindRecord("dup.wav"), 3);
}

TEST(PackLookup, ZeroSizeEntryIsFoundWithNullData) {
    CPack pack;
    std::vector<uint8_t> image = BuildPackImage(SampleEntries());
    ASSERT_TRUE(pack.LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    // Non-null and non-zero starting values prove that the lookup writes both out-arguments for an
    // empty record.
    const uint8_t* data = reinterpret_cast<const uint8_t*>(1);
    uint32_t size = 99;
    ASSERT_TRUE(pack.GetRecord("EMPTY.BIN", &data, &size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
}

TEST(PackLookup, EntriesAreCopiesAndOffsetsNeedNotBeInOrder) {
    // Two entries whose data lie in reverse order and overlap.
    std::vector<uint8_t> image = BuildPackImage({{"a", "xy"}, {"b", "zw"}});
    // 8 + 528 = 536, where the four bytes x, y, z, w begin. Record "a" is moved to 537 with its
    // size still 2, and "b" to 536 with size 4, so the two share y and z.
    const size_t dataStart = 8 + 2 * 264;
    PutLE32(image, 8, static_cast<uint32_t>(dataStart + 1));  // "a" = "yz"
    PutLE32(image, 8 + 264, static_cast<uint32_t>(dataStart));
    PutLE32(image, 8 + 264 + 4, 4);                          // "b" = "xyzw"
    CPack pack;
    ASSERT_TRUE(pack.LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    // The size is unchanged, so the same storage is overwritten in place and a retained pointer
    // would now read zeros.
    image.assign(image.size(), 0);  // the pack must not keep pointing into the image
    EXPECT_EQ(RecordText(pack, "a"), "yz");
    EXPECT_EQ(RecordText(pack, "b"), "xyzw");
    // The loaded header no longer carries the image offset 537; it reads 0.
    EXPECT_EQ(pack.GetHeader(0).offset, 0u);
}

TEST(PackLookup, CountZeroLoadsAndEveryLookupFails) {
    CPack pack;
    std::vector<uint8_t> image = BuildPackImage({});
    ASSERT_TRUE(pack.LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(pack.GetCount(), 0);
    EXPECT_EQ(pack.FindRecord("anything"), -1);
}

TEST(PackLookup, LongestNameFitsItsField) {
    // 255 characters plus the terminator fill the 256-byte field exactly.
    std::string name(255, 'n');
    CPack pack;
    std::vector<uint8_t> image = BuildPackImage({{name, "data"}});
    ASSERT_TRUE(pack.LoadImage(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(RecordText(pack, name.c_str()), "data");
    // AddRecord cuts an over-long name at the field instead of writing past it.
    pack.AddRecord(std::string(400, 'q').c_str(), nullptr, 0);
    EXPECT_EQ(std::string(pack.GetHeader(1).name), std::string(255, 'q'));
}

struct SBadImage {
    const char* what;
    // Alters a valid two-entry image in place; it may also shorten or empty it.
    std::function<void(std::vector<uint8_t>&)> damage;
};

class PackRefusal : public ::testing::TestWithParam<SBadImage> {};

TEST_P(PackRefusal, LoadFailsAndLeavesThePackEmpty) {
    CPack pack;
    std::vector<uint8_t> good = BuildPackImage(SampleEntries());
    // A good pack is loaded first, so the checks below show that a failed load discards the
    // earlier records too.
    ASSERT_TRUE(pack.LoadImage(good.data(), static_cast<uint32_t>(good.size())));

    std::vector<uint8_t> image = BuildPackImage({{"one", "1111"}, {"two", "2222"}});
    GetParam().damage(image);
    // Keep the bytes in an exactly sized heap block so a read past the end shows under ASan.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[image.size() ? image.size() : 1]);
    std::copy(image.begin(), image.end(), exact.get());
    EXPECT_FALSE(pack.LoadImage(exact.get(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(pack.GetCount(), 0);
    // The two vectors run in parallel, one header and one block of bytes per record, and must
    // never differ in length.
    EXPECT_EQ(pack.records.size(), pack.contents.size());
    EXPECT_EQ(pack.FindRecord("sparkle.jpg"), -1);
}

// The undamaged image is 8 + 528 + 8 = 544 bytes. A count of 3 needs 800 bytes for the directory
// alone, and 0x10000000 entries of 264 bytes exceed 32 bits. The second record's data starts at
// 540, so size 5 ends at 545, one byte too far. 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits and
// would look as if it lay inside. The last case fills all 256 name bytes, leaving no terminator.
INSTANTIATE_TEST_SUITE_P(
    CraftedImages, PackRefusal,
    ::testing::Values(
        SBadImage{"bad_magic", [](std::vector<uint8_t>& i) { i[0] = 'P'; }},
        SBadImage{"magic_read_as_big_endian",
                  [](std::vector<uint8_t>& i) { i[0] = 'P'; i[1] = 'A'; i[2] = 'C'; i[3] = 'K'; }},
        SBadImage{"shorter_than_header", [](std::vector<uint8_t>& i) { i.resize(6); }},
        SBadImage{"empty_image", [](std::vector<uint8_t>& i) { i.clear(); }},
        SBadImage{"truncated_directory", [](std::vector<uint8_t>& i) { i.resize(8 + 264 + 100); }},
        SBadImage{"count_beyond_image", [](std::vector<uint8_t>& i) { PutLE32(i, 4, 3); }},
        SBadImage{"count_that_overflows_32_bits", [](std::vector<uint8_t>& i) { PutLE32(i, 4, 0x10000000u); }},
        SBadImage{"entry_past_the_end", [](std::vector<uint8_t>& i) { PutLE32(i, 8 + 264 + 4, 5); }},
        SBadImage{"offset_past_the_end",
                  [](std::vector<uint8_t>& i) { PutLE32(i, 8 + 264, static_cast<uint32_t>(i.size())); }},
        SBadImage{"offset_plus_size_wraps",
                  [](std::vector<uint8_t>& i) { PutLE32(i, 8, 0xFFFFFFF0u); PutLE32(i, 12, 0x20u); }},
        SBadImage{"name_without_terminator",
                  [](std::vector<uint8_t>& i) { std::fill(i.begin() + 8 + 264 + 8, i.begin() + 2 * 264 + 8, 'x'); }}),
    [](const ::testing::TestParamInfo<SBadImage>& info) { return std::string(info.param.what); });

TEST(PackMutations, NoDamagedImageIsReadOutsideItsBytes) {
    // Random byte changes and cuts of a valid image, each in an exactly sized block
    // (ASan catches any read past it). A load either fails with an empty pack or
    // gives records whose bytes all came from inside the image.
    const std::vector<uint8_t> good = BuildPackImage(SampleEntries());
    // A fixed seed makes every run produce the same damage, so a failing round can be reproduced.
    RandomSeed(2024);
    int loaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> image = good;
        int changes = 1 + RandomNext() % 4;
        for (int c = 0; c < changes; ++c) {
            // The range is 544 bytes: the header, two directory entries and the offset and size of
            // the third. The six-entry image is longer than that, so the index stays valid.
            size_t at = static_cast<size_t>(RandomNext()) % (8 + 264 * 2 + 8);  // header and directory mostly
            if (RandomNext() % 4 == 0) at = static_cast<size_t>(RandomNext()) % image.size();
            image[at] = static_cast<uint8_t>(RandomNext());
        }
        // The added 1 allows the full length as well as zero.
        if (RandomNext() % 3 == 0) image.resize(static_cast<size_t>(RandomNext()) % (image.size() + 1));
        std::unique_ptr<uint8_t[]> exact(new uint8_t[image.size() + 1]);
        std::copy(image.begin(), image.end(), exact.get());
        CPack pack;
        bool ok = pack.LoadImage(exact.get(), static_cast<uint32_t>(image.size()));
        ASSERT_EQ(pack.records.size(), pack.contents.size());
        if (!ok) {
            ASSERT_EQ(pack.GetCount(), 0);
            continue;
        }
        ++loaded;
        uint64_t total = 0;
        for (int i = 0; i < pack.GetCount(); ++i) {
            ASSERT_EQ(pack.contents[i].size(), pack.GetHeader(i).size);
            // A length below 256 means the terminator lies inside the name field.
            ASSERT_LT(std::strlen(pack.GetHeader(i).name), 256u);
            total += pack.GetHeader(i).size;
        }
        // Records may overlap, so their sizes can add up to more than the image; each one alone is
        // still limited to the image size.
        ASSERT_LE(total, static_cast<uint64_t>(image.size()) * pack.GetCount());
    }
    EXPECT_GT(loaded, 0);  // the mutations also reach the success path
}

class PackGlobal : public ::testing::Test {
protected:
    void SetUp() override { SetResourceSource(&resource); }
    void TearDown() override {
        // The source points at a member of the fixture, so it must be withdrawn before the fixture
        // is destroyed.
        SetResourceSource(nullptr);
        GetGlobalPack().Clear();
    }
    CFakeResource resource;
};

TEST_F(PackGlobal, LoadsResource144AndServesBothLookupStyles) {
    resource.image = BuildPackImage(SampleEntries());
    ASSERT_TRUE(LoadResourcePack(144));
    EXPECT_EQ(resource.askedFor, 144);

    // Decoders that only ask, then read the last-found pair.
    ASSERT_TRUE(GetPackResource("moon.JPG", nullptr, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(GetLastPackData()), GetLastPackSize()), "moon");

    // Decoders that take the pointer from the out-argument.
    const uint8_t* data = nullptr;
    ASSERT_TRUE(GetPackResource("sparkle.jpg", &data, nullptr));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 7), "sparkle");

    // A miss changes neither the pair nor the out-arguments.
    const uint8_t* untouched = reinterpret_cast<const uint8_t*>(&resource);
    uint32_t untouchedSize = 1234;
    EXPECT_FALSE(GetPackResource("absent.jpg", &untouched, &untouchedSize));
    EXPECT_EQ(untouched, reinterpret_cast<const uint8_t*>(&resource));
    EXPECT_EQ(untouchedSize, 1234u);
    EXPECT_EQ(GetLastPackData(), data);
    EXPECT_EQ(GetLastPackSize(), 7u);
}

TEST_F(PackGlobal, MissingResourceFailsAndKeepsThePackAsItWas) {
    resource.image = BuildPackImage(SampleEntries());
    ASSERT_TRUE(LoadResourcePack(144));
    // An absent resource fails before the loaded pack is touched, so the old records stay usable,
    // unlike with a present but damaged resource.
    resource.present = false;
    EXPECT_FALSE(LoadResourcePack(144));
    EXPECT_TRUE(GetPackResource("moon.jpg", nullptr, nullptr));
    EXPECT_FALSE(LoadResourcePack(145));
    EXPECT_EQ(GetGlobalPack().GetCount(), 6);
}

TEST_F(PackGlobal, BadMagicInTheResourceLoadsAsEmpty) {
    resource.image = BuildPackImage(SampleEntries());
    ASSERT_TRUE(LoadResourcePack(144));
    // Byte 3 is the last byte of the magic. The resource is found this time, so the refused load
    // empties the pack.
    resource.image[3] = 'X';
    EXPECT_FALSE(LoadResourcePack(144));
    EXPECT_EQ(GetGlobalPack().GetCount(), 0);
    EXPECT_FALSE(GetPackResource("moon.jpg", nullptr, nullptr));
}

}  // namespace

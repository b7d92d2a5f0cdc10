// Every settings rule, run against the in-memory registry and the real Linux key file store.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/saver_app.h"
#include "app/settings_store.h"
#include "base/settings.h"
#include "tests/unit/fake_services.h"
#include "tests/unit/settings_expect.h"
#include "tests/unit/temp_folder.h"
#include "platform/x11/x11_services.h"

namespace {

// Every field of the loaded settings against what a case expects.
void ExpectSettings(const SSettings& want) {
    ExpectSameIntegerSettings(Settings, want);
    EXPECT_EQ(Settings.path, want.path);
}

// Relative to XDG_CONFIG_HOME, with no slash at either end; callers add their own. Write() creates
// the same two levels under spelled-out names, and two tests list the full file path, so a change
// here has to be made there too.
const char* const SETTINGS_FOLDER = "Korvello Software/Zenthor 3D Screensaver";

// Files under a folder, relative, sorted.
void ListFiles(const std::string& root, const std::string& rel, std::vector<std::string>& out) {
    // Depth-first walk that starts with rel as an empty string, so results begin with a slash, as
    // in "/a/b.ini". Folders themselves are not listed, and a folder that cannot be opened adds
    // nothing rather than failing.
    DIR* dir = opendir((root + rel).c_str());
    if (!dir) return;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        // Without this skip the walk would re-enter the same folder through "." and climb out of
        // the root through "..".
        if (name == "." || name == "..") continue;
        std::string child = rel + "/" + name;
        struct stat st;
        // An entry that stat cannot examine still goes into the list as a file, so an unexpected
        // leftover shows up in the comparison instead of vanishing.
        if (stat((root + child).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) ListFiles(root, child, out);
        else out.push_back(child);
    }
    closedir(dir);
    // readdir promises no order. Nested calls sort as well, but the outermost one runs last and
    // leaves the whole list in order for comparison with a fixed vector.
    std::sort(out.begin(), out.end());
}

enum EStore { STORE_MEMORY, STORE_FILE };

// Runs each rule once per store. SetUp makes the chosen store the global one that the application
// loads from and saves to, while Put, Has and ReadDword go to the same store directly. A test can
// so plant raw bytes before a load, or look at what a save left, without relying on the code under
// test.
class SettingsRules : public ::testing::TestWithParam<EStore> {
protected:
    void SetUp() override {
        if (GetParam() == STORE_MEMORY) {
            store = &memory;
        } else {
            folder.reset(new CTempFolder("settings"));
            home = folder->path;
            // A fatal failure in SetUp makes the framework skip the test body, so no test runs
            // against the user's own config folder when the temporary one could not be made.
            ASSERT_FALSE(home.empty());
            setenv("XDG_CONFIG_HOME", home.c_str(), 1);
            store = &PlatformKeyStore();
        }
        SetKeyStore(store);
        // Settings is a global and still holds what the previous test left. Clearing the whole
        // structure first keeps old values from surviving in a field.
        Settings = SSettings{};
        SetDefaultSettings();
    }
    void TearDown() override {
        // The global pointer may refer to the fixture's own memory member, which dies with the
        // fixture, so it has to be dropped first.
        SetKeyStore(nullptr);
        // home stays empty in a memory run and after a failed folder creation; in both cases this
        // fixture has not set the variable.
        if (!home.empty()) {
            unsetenv("XDG_CONFIG_HOME");
            folder.reset();
        }
    }

    // Puts a raw value under the settings key, as another program could have.
    void Put(const char* name, uint32_t type, const void* data, size_t size) {
        // CreateKey rather than OpenKey, because most tests start with no key. The size is taken
        // as given and no terminator is added, which lets a case store unterminated or overlong
        // text. A failed ASSERT here leaves only this helper, not the calling test.
        KeyHandle key = store->CreateKey(SETTINGS_SUBKEY);
        ASSERT_NE(key, 0u);
        ASSERT_TRUE(store->SetValue(key, name, type, data, static_cast<uint32_t>(size)));
        store->CloseKey(key);
    }

    // False for a missing key as well as for a missing value. The buffer is larger than the
    // longest value these rules store, 1025 bytes.
    bool Has(const char* name) {
        KeyHandle key = store->OpenKey(SETTINGS_SUBKEY);
        if (!key) return false;
        uint8_t buffer[2048];
        uint32_t size = sizeof buffer;
        bool found = store->QueryValue(key, name, buffer, &size);
        store->CloseKey(key);
        return found;
    }

    uint32_t ReadDword(const char* name) {
        KeyHandle key = store->OpenKey(SETTINGS_SUBKEY);
        uint8_t b[4] = {0, 0, 0, 0};
        // size goes in as the buffer's capacity and comes back as the value's length, which is why
        // it is checked again after the query.
        uint32_t size = 4;
        EXPECT_TRUE(store->QueryValue(key, name, b, &size)) << name;
        EXPECT_EQ(size, 4u) << name;
        store->CloseKey(key);
        // Puts the number together low byte first, whatever the host's byte order: 00 04 00 00
        // gives 4 << 8 = 1024. The top byte is widened to unsigned before its shift, since a set
        // high bit would otherwise land in the sign bit of an int.
        return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    }

    CMemoryKeyStore memory;
    CKeyStore* store = nullptr;
    std::unique_ptr<CTempFolder> folder;
    std::string home;
    CSaverApp app{SRunRequest(), 0};
};

// A load with no key present creates the key but writes no values into it, so the defaults come
// from the program and not from the store. The expected fields are in the order width, height,
// depth, desktop, sounds, fps, demon, cameraTime, path.
TEST_P(SettingsRules, NoKeyGivesDefaultsAndCreatesTheKeyEmpty) {
    EXPECT_EQ(store->OpenKey(SETTINGS_SUBKEY), 0u);
    app.LoadSettings();
    ExpectSettings({640, 480, 16, 1, 1, 0, 1, 100, ".\\"});
    KeyHandle key = store->OpenKey(SETTINGS_SUBKEY);
    EXPECT_NE(key, 0u);
    if (key) store->CloseKey(key);
    EXPECT_FALSE(Has("Width"));
}

// The length decides, not the type. Up to four bytes are read low byte first with the missing high
// bytes as zero: 20 03 00 00 is 0x20 + 3 * 256 = 800, and 58 02 is 88 + 512 = 600. The string "1"
// with its terminator is 31 00, so 49. Anything longer leaves the default 640, while an empty
// value is present and gives 0.
TEST_P(SettingsRules, IntegerValuesAreRawBytesWhateverTheirType) {
    struct SCase {
        const char* what;
        uint32_t type;
        std::vector<uint8_t> bytes;
        int32_t expectedWidth;
    } cases[] = {
        {"dword", KEY_TYPE_DWORD, {0x20, 0x03, 0, 0}, 800},
        {"four-byte binary", KEY_TYPE_BINARY, {0x00, 0x04, 0, 0}, 1024},
        {"eight-byte binary is ignored", KEY_TYPE_BINARY, {0x20, 0x03, 0, 0, 0, 0, 0, 0}, 640},
        {"string one with terminator", KEY_TYPE_SZ, {'1', 0}, 49},
        {"two-byte binary, high bytes zero", KEY_TYPE_BINARY, {0x58, 0x02}, 600},
        {"empty value reads as zero", KEY_TYPE_BINARY, {}, 0},
        {"negative dword", KEY_TYPE_DWORD, {0xff, 0xff, 0xff, 0xff}, -1},
        {"five-byte string is ignored", KEY_TYPE_SZ, {'1', '2', '3', '4', 0}, 640},
    };
    for (const SCase& c : cases) {
        Put("Width", c.type, c.bytes.data(), c.bytes.size());
        // Each Put replaces the same value, and the defaults are set again so that an ignored
        // value shows as 640 and not as the previous case's width.
        SetDefaultSettings();
        app.LoadSettings();
        EXPECT_EQ(Settings.width, c.expectedWidth) << c.what;
        EXPECT_EQ(Settings.height, 480) << c.what;
    }
}

TEST_P(SettingsRules, EveryFieldReadsFromItsOwnName) {
    const char* names[] = {"Width", "Height", "Depth", "Desktop", "Sounds", "FPS", "Demon", "CameraTime"};
    // Each name gets its own number, 1000 to 1007, so two swapped names would show. The got array
    // below must keep the order of names.
    for (uint32_t i = 0; i < 8; ++i) {
        uint32_t v = 1000 + i;
        Put(names[i], KEY_TYPE_DWORD, &v, 4);
    }
    app.LoadSettings();
    const int32_t got[] = {Settings.width,  Settings.height, Settings.depth, Settings.desktop,
                           Settings.sounds, Settings.fps,    Settings.demon, Settings.cameraTime};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(got[i], 1000 + i) << names[i];
}

// The "missing" case has to stay first, because later cases store a Path and none removes it.
// Lengths are passed explicitly so that the NULs inside the literals are stored: "C:\Help\" with
// its terminator is 9 bytes. A missing or overlong value gives the default path, but an empty one
// gives an empty path.
TEST_P(SettingsRules, PathRules) {
    struct SCase {
        const char* what;
        std::string bytes;  // stored as they are
        bool store;
        std::string expected;
    } cases[] = {
        {"missing", "", false, ".\\"},
        {"ordinary", std::string("C:\\Help\\\0", 9), true, "C:\\Help\\"},
        {"stops at the first NUL", std::string("a\0b\0", 4), true, "a"},
        {"1024 bytes without terminator", std::string(1024, 'p'), true, std::string(1024, 'p')},
        {"1025 bytes are ignored", std::string(1025, 'p'), true, ".\\"},
        {"empty value", "", true, ""},
    };
    for (const SCase& c : cases) {
        if (c.store) Put("Path", KEY_TYPE_SZ, c.bytes.data(), c.bytes.size());
        // No defaults are set between cases, so the load itself has to replace this text, even
        // when the value is missing or ignored.
        Settings.path = "stale";
        app.LoadSettings();
        EXPECT_EQ(Settings.path, c.expected) << c.what;
    }
}

TEST_P(SettingsRules, SaveWritesEightDwordsAndNeverPath) {
    // All eight integers differ from their defaults, so a field that was not saved or not loaded
    // would show in the final comparison. The path comes back as the default because the save did
    // not store it.
    Settings.width = 1024;
    Settings.height = 768;
    Settings.depth = 32;
    Settings.desktop = 0;
    Settings.sounds = 0;
    Settings.fps = 1;
    Settings.demon = 0;
    Settings.cameraTime = 10;
    Settings.path = "D:\\elsewhere\\";
    EXPECT_EQ(app.SaveSettings(), 0);
    EXPECT_FALSE(Has("Path"));
    EXPECT_EQ(ReadDword("Width"), 1024u);
    EXPECT_EQ(ReadDword("CameraTime"), 10u);

    SetDefaultSettings();
    app.LoadSettings();
    ExpectSettings({1024, 768, 32, 0, 0, 1, 0, 10, ".\\"});
}

TEST_P(SettingsRules, SaveLeavesAStoredPathAlone) {
    // The size of 4 counts the literal's own terminator after X, colon and backslash.
    Put("Path", KEY_TYPE_SZ, "X:\\", 4);
    Settings.path = "changed";
    app.SaveSettings();
    app.LoadSettings();
    EXPECT_EQ(Settings.path, "X:\\");
}

TEST_P(SettingsRules, ValueNamesMatchWithoutRegardToCase) {
    uint32_t v = 1280;
    Put("wIDTH", KEY_TYPE_DWORD, &v, 4);
    app.LoadSettings();
    EXPECT_EQ(Settings.width, 1280);
}

TEST_P(SettingsRules, KeyThatCannotBeOpenedLeavesDefaultsAndEmptyPath) {
    if (GetParam() == STORE_MEMORY) {
        memory.refuseKeys = true;
    } else {
        // The config folder is a plain file: nothing can be created below it.
        std::string blocker = home + "/blocked";
        // The temporary stream is closed at the end of this statement, so the file is in place
        // before the variable points at it.
        std::ofstream(blocker) << "x";
        setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
    }
    Settings.path = "stale";
    app.LoadSettings();
    EXPECT_EQ(Settings.width, 640);
    EXPECT_EQ(Settings.cameraTime, 100);
    // An unopenable key differs from a missing value here: the integers keep their defaults, but
    // the path becomes empty instead of the default ".\". Saving still returns 0, so its result
    // does not tell the caller that nothing was stored.
    EXPECT_EQ(Settings.path, "");
    EXPECT_EQ(app.SaveSettings(), 0);
    EXPECT_TRUE(memory.writes.empty());
}

INSTANTIATE_TEST_SUITE_P(BothStores, SettingsRules, ::testing::Values(STORE_MEMORY, STORE_FILE),
                         [](const ::testing::TestParamInfo<EStore>& info) {
                             // The suffix becomes part of the test name, which may hold only
                             // letters, digits and underscores.
                             return std::string(info.param == STORE_MEMORY ? "Memory" : "KeyFile");
                         });

TEST(SettingsOrder, ReadsAndWritesInTableOrderAndClosesTheKey) {
    CMemoryKeyStore memory;
    SetKeyStore(&memory);
    SetDefaultSettings();
    CSaverApp app(SRunRequest(), 0);
    app.SaveSettings();
    EXPECT_EQ(memory.writes, (std::vector<std::string>{"Width", "Height", "Depth", "Desktop", "Sounds", "FPS",
                                                       "Demon", "CameraTime"}));
    // The in-memory store indexes its keys by lower-cased name, so the lookup has to fold the name
    // the same way.
    for (const auto& v : memory.keys[CMemoryKeyStore::Lower(SETTINGS_SUBKEY)]) {
        EXPECT_EQ(v.second.type, KEY_TYPE_DWORD) << v.first;
        EXPECT_EQ(v.second.bytes.size(), 4u) << v.first;
    }
    app.LoadSettings();
    // Checked after both a save and a load, so a handle left open by either one would be counted.
    EXPECT_EQ(memory.openHandles, 0);
    SetKeyStore(nullptr);
}

// Behaviour that only the file-backed store has.
class KeyFileStore : public ::testing::Test {
protected:
    void SetUp() override {
        folder.reset(new CTempFolder("settings"));
        home = folder->path;
        ASSERT_FALSE(home.empty());
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        SetKeyStore(&PlatformKeyStore());
        SetDefaultSettings();
    }
    void TearDown() override {
        SetKeyStore(nullptr);
        unsetenv("XDG_CONFIG_HOME");
        folder.reset();
    }
    std::string File() const { return home + "/" + SETTINGS_FOLDER + "/settings.ini"; }
    std::string Read() const {
        // Binary mode keeps the bytes as they are. A missing file reads as an empty string, so a
        // search for a line in it fails with the line named in the message.
        std::ifstream in(File(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // mkdir makes one level at a time, and its result is ignored because the folders already exist
    // from the second call on. Opening the stream truncates the file, so each call replaces the
    // whole content.
    void Write(const std::string& text) {
        std::string folder = home + "/Korvello Software";
        mkdir(folder.c_str(), 0700);
        mkdir((folder + "/Zenthor 3D Screensaver").c_str(), 0700);
        std::ofstream(File(), std::ios::binary) << text;
    }
    std::unique_ptr<CTempFolder> folder;
    std::string home;
    CSaverApp app{SRunRequest(), 0};
};

// The texts are binary noise, a group header without its closing bracket, a value outside any
// group, and a good header whose values are each malformed in another way. The second and third
// hold 00 04 00 00, which would read as 1024, so a width of 640 shows that the line was passed
// over.
TEST_F(KeyFileStore, DamagedFilesReadAsMissingValues) {
    const std::string damaged[] = {
        std::string("\x00\xff\xfe garbage \x01\x02", 14),
        "[Software\\Korvello Software\\Zenthor 3D Screensaver\nWidth=4:00040000\n",
        "no group at all\nWidth=4:00040000\n",
        "[Software\\Korvello Software\\Zenthor 3D Screensaver]\nWidth=4:0004zz00\nHeight=:00\nDepth=4:0\n"
        "Sounds=banana\nFPS=99999999999:01000000\nDemon=4:\xc3\x28\n",
    };
    for (const std::string& text : damaged) {
        Write(text);
        SetDefaultSettings();
        app.LoadSettings();
        EXPECT_EQ(Settings.width, 640);
        EXPECT_EQ(Settings.height, 480);
        EXPECT_EQ(Settings.depth, 16);
        EXPECT_EQ(Settings.sounds, 1);
        EXPECT_EQ(Settings.fps, 0);
        EXPECT_EQ(Settings.demon, 1);
    }
    // A save replaces the damaged file with a good one.
    Settings.width = 800;
    app.SaveSettings();
    SetDefaultSettings();
    app.LoadSettings();
    EXPECT_EQ(Settings.width, 800);
}

TEST_F(KeyFileStore, WritesNumbersInDecimalAndNoTemporaries) {
    Settings.cameraTime = 55;
    // Numbers are written unsigned, so the 32 bits of -1 appear as 4294967295. The line breaks
    // around each expected text make the search match a whole line and not the start of a longer
    // number.
    Settings.depth = -1;
    app.SaveSettings();
    const std::string text = Read();
    for (const char* line : {"\nWidth=640\n", "\nHeight=480\n", "\nDepth=4294967295\n", "\nDesktop=1\n",
                             "\nSounds=1\n", "\nFPS=0\n", "\nDemon=1\n", "\nCameraTime=55\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    std::vector<std::string> files;
    ListFiles(home, "", files);
    EXPECT_EQ(files, (std::vector<std::string>{"/Korvello Software/Zenthor 3D Screensaver/settings.ini"}));
    struct stat st;
    ASSERT_EQ(stat((home + "/" + SETTINGS_FOLDER).c_str(), &st), 0);
    // The octal mask 077 selects the group and other permission bits; the settings folder must
    // give neither group any access.
    EXPECT_EQ(st.st_mode & 077, 0u);
}

// What a line written by hand, or by an earlier version, reads as.
TEST_F(KeyFileStore, ReadsPlainAndTypedFormsAndDamagedValuesAsMissing) {
    // Plain numbers are accepted from -2147483648 to 4294967295, and the upper half wraps to
    // negative; one step past either end reads as missing. "1:3100" is type 1 with bytes 31 00, so
    // it is 49 as a width and "1" as a path. The nine bytes of the longer typed text are too many
    // for an integer, so the width stays at 640. A blank after the equals sign is a missing number
    // but an empty path.
    struct SCase {
        const char* line;
        int32_t width;      // 640: read as missing
        const char* path;   // with the line as the Path value instead, null to skip
    } cases[] = {
        {"800", 800, "800"},
        {"-1", -1, "-1"},
        {"4294967295", -1, "4294967295"},
        {"-2147483648", INT32_MIN, "-2147483648"},
        {"0", 0, "0"},
        {"007", 7, "007"},
        // Earlier files: type and raw bytes.
        {"4:20030000", 800, nullptr},
        {"3:00040000", 1024, nullptr},
        {"3:5802", 600, nullptr},
        {"1:3100", 49, "1"},
        {"1:433a5c48656c705c00", 640, "C:\\Help\\"},
        // Damaged numbers.
        {"4294967296", 640, "4294967296"},
        {"-2147483649", 640, "-2147483649"},
        {"99999999999999999999999", 640, "99999999999999999999999"},
        {"abc", 640, "abc"},
        {"12abc", 640, "12abc"},
        {"0x280", 640, "0x280"},
        {"+5", 640, "+5"},
        {"", 640, ""},
        {"4:0004zz00", 640, "4:0004zz00"},
        {"C:\\Help\\", 640, "C:\\Help\\"},
    };
    for (const SCase& c : cases) {
        Write(std::string("[") + SETTINGS_SUBKEY + "]\nWidth=" + c.line + "\nPath=" + (c.path ? c.line : ".") + "\n");
        SetDefaultSettings();
        app.LoadSettings();
        EXPECT_EQ(Settings.width, c.width) << "Width=" << c.line;
        EXPECT_EQ(Settings.height, 480) << "Width=" << c.line;
        if (c.path) {
            EXPECT_EQ(Settings.path, c.path) << "Path=" << c.line;
        }
    }
    // A camera speed changed by hand counts at the next run.
    Write(std::string("[") + SETTINGS_SUBKEY + "]\nCameraTime=50\n");
    app.LoadSettings();
    EXPECT_EQ(Settings.cameraTime, 50);
}

// Every value reads back with the bytes it was written with, in the plainest form
// that does so.
TEST_F(KeyFileStore, EveryValueRoundTripsInItsPlainestForm) {
    // The name takes part in the choice of form. Under Width a four-byte dword is written in
    // decimal, and under Path terminated text is written as it is, even "123". A Path dword has to
    // carry its type, because a plain 5 would come back as text. Under other names a plain number
    // means a dword, so the text "123" is stored as 1:31323300.
    struct SCase {
        const char* name;
        uint32_t type;
        std::string bytes;
        const char* line;  // as the file holds it
    } cases[] = {
        {"Width", KEY_TYPE_DWORD, std::string("\x80\x02\0\0", 4), "Width=640"},
        {"Width", KEY_TYPE_DWORD, "\xff\xff\xff\xff", "Width=4294967295"},
        {"Width", KEY_TYPE_SZ, std::string("1\0", 2), "Width=1:3100"},
        {"Width", KEY_TYPE_BINARY, std::string("\0\x04\0\0", 4), "Width=3:00040000"},
        {"Path", KEY_TYPE_SZ, std::string("C:\\Help\\\0", 9), "Path=C:\\Help\\"},
        {"Path", KEY_TYPE_SZ, std::string("123\0", 4), "Path=123"},
        {"Path", KEY_TYPE_SZ, std::string("a\0b\0", 4), "Path=1:61006200"},
        {"Path", KEY_TYPE_SZ, "no terminator", "Path=1:6e6f207465726d696e61746f72"},
        {"Path", KEY_TYPE_DWORD, std::string("\x05\0\0\0", 4), "Path=4:05000000"},
        {"Other", KEY_TYPE_SZ, std::string("plain words\0", 12), "Other=plain words"},
        {"Other", KEY_TYPE_SZ, std::string("h\xc3\xa9llo\0", 7), "Other=h\xc3\xa9llo"},
        {"Other", KEY_TYPE_SZ, std::string("123\0", 4), "Other=1:31323300"},
        {"Other", KEY_TYPE_SZ, std::string("4:00\0", 5), "Other=1:343a303000"},
        {"Other", KEY_TYPE_SZ, std::string(" padded\0", 8), "Other=1:2070616464656400"},
        {"Other", KEY_TYPE_SZ, std::string("two\nlines\0", 10), "Other=1:74776f0a6c696e657300"},
        {"Other", KEY_TYPE_SZ, std::string("\xff\0", 2), "Other=1:ff00"},
        {"Other", KEY_TYPE_SZ, std::string("", 0), "Other=1:"},
        {"Other", KEY_TYPE_DWORD, std::string("\x01\x02\x03", 3), "Other=4:010203"},
        {"Other", KEY_TYPE_DWORD, std::string("\x07\0\0\0", 4), "Other=7"},
    };
    CKeyStore& store = PlatformKeyStore();
    // The remaining typed rows are values whose plain form would not bring back the same bytes:
    // text without a terminator or with a NUL inside, text that looks like a typed value, a
    // leading space, a line break, a byte that is not valid UTF-8, and a dword of only three
    // bytes.
    for (const SCase& c : cases) {
        KeyHandle key = store.CreateKey(SETTINGS_SUBKEY);
        ASSERT_NE(key, 0u);
        ASSERT_TRUE(store.SetValue(key, c.name, c.type, c.bytes.data(), static_cast<uint32_t>(c.bytes.size())))
            << c.line;
        std::vector<uint8_t> back(2048);
        uint32_t size = static_cast<uint32_t>(back.size());
        ASSERT_TRUE(store.QueryValue(key, c.name, back.data(), &size)) << c.line;
        // Compares length as well as content, so a terminator gained or lost on the way counts as
        // a failure.
        EXPECT_EQ(c.bytes, std::string(reinterpret_cast<char*>(back.data()), size)) << c.line;
        store.CloseKey(key);
        EXPECT_NE(Read().find(std::string("\n") + c.line + "\n"), std::string::npos) << c.line << " in\n" << Read();
    }
}

// A file of an earlier version reads as it did and turns plain at the next save,
// losing nothing, not even values the program does not know.
TEST_F(KeyFileStore, EarlierFilesAreRewrittenPlainAtTheNextSave) {
    // The old form lists bytes low first: 20030000 is 0x20 + 3 * 256 = 800, 32000000 is 0x32 = 50,
    // and 443a5c00 is "D:\" with its terminator. The program saves neither Path nor Blob, yet both
    // must survive the rewrite. Path turns plain, while Blob is binary and keeps its typed form.
    Write(std::string("[") + SETTINGS_SUBKEY +
          "]\nWidth=4:20030000\nHeight=4:58020000\nDepth=4:20000000\nDesktop=4:00000000\nSounds=4:00000000\n"
          "FPS=4:01000000\nDemon=4:00000000\nCameraTime=4:32000000\nPath=1:443a5c00\nBlob=3:0102\n");
    app.LoadSettings();
    ExpectSettings({800, 600, 32, 0, 0, 1, 0, 50, "D:\\"});
    app.SaveSettings();
    const std::string text = Read();
    for (const char* line : {"\nWidth=800\n", "\nHeight=600\n", "\nDepth=32\n", "\nDesktop=0\n", "\nSounds=0\n",
                             "\nFPS=1\n", "\nDemon=0\n", "\nCameraTime=50\n", "\nPath=D:\\\n", "\nBlob=3:0102\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    SetDefaultSettings();
    app.LoadSettings();
    EXPECT_EQ(Settings.width, 800);
    EXPECT_EQ(Settings.cameraTime, 50);
    EXPECT_EQ(Settings.path, "D:\\");
}

TEST_F(KeyFileStore, SubKeysNeverLeaveTheStoreFolder) {
    CKeyStore& store = PlatformKeyStore();
    // These names hold parent steps, an absolute path, and the brackets, line breaks and equals
    // sign that structure the file. They must act only as key names: each one opens, and the
    // listing below still finds the single settings file.
    const char* hostile[] = {"..\\..\\..\\escape", "../../escape", "/tmp/escape", "a]\n[b", "x\ny=1"};
    for (const char* subKey : hostile) {
        KeyHandle key = store.CreateKey(subKey);
        ASSERT_NE(key, 0u) << subKey;
        uint32_t v = 7;
        EXPECT_TRUE(store.SetValue(key, "Odd=Name[1]\n", KEY_TYPE_DWORD, &v, 4));
        uint8_t back[4] = {0, 0, 0, 0};
        uint32_t size = 4;
        // The name is asked for in lower case, so matching without regard to case has to hold for
        // names with special characters too.
        EXPECT_TRUE(store.QueryValue(key, "odd=name[1]\n", back, &size)) << subKey;
        EXPECT_EQ(back[0], 7);
        store.CloseKey(key);
    }
    std::vector<std::string> files;
    ListFiles(home, "", files);
    EXPECT_EQ(files, (std::vector<std::string>{"/Korvello Software/Zenthor 3D Screensaver/settings.ini"}));
    // The odd names did not break the file for the real settings.
    uint32_t width = 1152;
    KeyHandle key = store.CreateKey(SETTINGS_SUBKEY);
    store.SetValue(key, "Width", KEY_TYPE_DWORD, &width, 4);
    store.CloseKey(key);
    app.LoadSettings();
    EXPECT_EQ(Settings.width, 1152);
}

}  // namespace

// The Linux settings file under any bytes. The first byte picks the form of the rest:
// even, it is the whole key file; odd, it is split at zero bytes into the value texts
// of the nine settings, written under the settings group. Then the settings are read
// as start-up reads them, and every value is queried with buffers of several sizes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "app/saver_app.h"
#include "app/settings_store.h"
#include "base/settings.h"
#include "platform/key_store.h"
#include "platform/x11/x11_services.h"

namespace {

std::string home;
std::string folder;
std::string file;

const char* const NAMES[] = {"Width", "Height", "Depth", "Desktop", "Sounds", "FPS", "Demon", "CameraTime", "Path"};

void RemoveStore() {
    std::remove(file.c_str());
    std::string f = folder;
    // The store's folder, its parent and the home made for this run, in that order.
    for (int i = 0; i < 2; ++i) {
        rmdir(f.c_str());
        f = f.substr(0, f.rfind('/'));
    }
    rmdir(home.c_str());
}

void WriteFile(const std::string& bytes) {
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) std::abort();
    std::fclose(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char pattern[] = "/tmp/zenthor-fuzz-keyfile-XXXXXX";
    if (!mkdtemp(pattern)) std::abort();
    home = pattern;
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    folder = home + "/Korvello Software/Zenthor 3D Screensaver";
    mkdir((home + "/Korvello Software").c_str(), 0700);
    mkdir(folder.c_str(), 0700);
    file = folder + "/settings.ini";
    std::atexit(RemoveStore);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        WriteFile(rest);
    } else {
        std::string text = std::string("[") + SETTINGS_SUBKEY + "]\n";
        size_t start = 0;
        for (const char* name : NAMES) {
            if (start > rest.size()) break;
            size_t end = rest.find('\0', start);
            if (end == std::string::npos) end = rest.size();
            std::string value = rest.substr(start, end - start);
            // One line per value: the text is what follows the '='.
            for (char& c : value)
                if (c == '\n' || c == '\r') c = ' ';
            text += std::string(name) + "=" + value + "\n";
            start = end + 1;
        }
        WriteFile(text);
    }

    CKeyStore& store = PlatformKeyStore();
    KeyHandle key = store.OpenKey(SETTINGS_SUBKEY);
    if (key) {
        for (const char* name : NAMES) {
            for (uint32_t capacity : {0u, 1u, 4u, 1024u}) {
                uint8_t buffer[1024];
                uint32_t length = capacity;
                if (store.QueryValue(key, name, buffer, &length) && length > capacity) std::abort();
            }
            uint32_t length = 0;
            store.QueryValue(key, name, nullptr, &length);
        }
        store.CloseKey(key);
    }

    // As start-up reads them (this may write the file back, creating the group).
    SetKeyStore(nullptr);
    SetDefaultSettings();
    CSaverApp app(SRunRequest(), 0);
    app.LoadSettings();
    if (Settings.path.size() > 1024) std::abort();
    return 0;
}

// A folder of a test's own under /tmp, removed with everything in it when the
// object goes. `path` is empty when the folder could not be made.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

class CTempFolder {
public:
    // The folder is named /tmp/zenthor-<tag>-XXXXXX.
    explicit CTempFolder(const std::string& tag) {
        std::string pattern = "/tmp/zenthor-" + tag + "-XXXXXX";
        if (mkdtemp(&pattern[0])) path = pattern;
    }
    ~CTempFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    std::string File(const std::string& name) const { return path + "/" + name; }

    std::string path;
};

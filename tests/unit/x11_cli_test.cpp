// The Linux program's command line as a person meets it: the real program asked for
// help, its version, an unknown option and a display it cannot open; and the option
// lists that ship with it (the settings program's .xml, the man page) naming the
// same options with the same ranges as --help. No X server is needed.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <unistd.h>

#include "tests/unit/temp_folder.h"

namespace {

struct SResult {
    int status = -1;
    std::string out, err;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// A folder of this test's own for the settings and the single-instance lock, so
// that no other run on the machine holds the lock or sees our settings.
const std::string& OwnFolder() {
    static CTempFolder folder("cli");
    return folder.path;
}

// Runs the program with `env` before it (an env(1) argument list) and `args` after.
SResult RunProgram(const std::string& env, const std::string& args) {
    char errPath[] = "/tmp/zenthor_cli_err_XXXXXX";
    int fd = mkstemp(errPath);
    EXPECT_GE(fd, 0);
    close(fd);
    const std::string command = "env -u XSCREENSAVER_WINDOW " + env + " XDG_RUNTIME_DIR='" + OwnFolder() +
                                "' XDG_CONFIG_HOME='" + OwnFolder() + "'" + " '" + ZENTHOR_PROGRAM + "' " + args +
                                " 2>'" + errPath + "' </dev/null";
    SResult r;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(nullptr, pipe) << command;
    if (!pipe) return r;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadAll(errPath);
    unlink(errPath);
    return r;
}

TEST(LinuxProgramAnswers, HelpVersionUnknownOptionsAndMissingDisplays) {
    const std::string NO_DISPLAY = "-u DISPLAY";
    const std::string DEAD_DISPLAY = "DISPLAY=:32100";
    struct SCase {
        std::string env, args;
        int status;
        std::string out;  // a piece of standard output, or "" for none at all
        std::string err;  // the one line on standard error, or "" for none
    } cases[] = {
        {NO_DISPLAY, "--help", 0, "Usage: zenthor3d", ""},
        {NO_DISPLAY, "-help", 0, "--camera-speed N", ""},
        {NO_DISPLAY, "--version", 0, std::string("zenthor3d ") + ZENTHOR_VERSION + "\n", ""},
        {NO_DISPLAY, "--bogus", 1, "", "zenthor3d: unknown option --bogus (zenthor3d --help lists the options)\n"},
        {NO_DISPLAY, "/s --camera-speed 5", 1, "",
         "zenthor3d: --camera-speed wants a whole number from 10 to 100, not \"5\"\n"},
        // A switch that names no mode ends without a word, display or not.
        {NO_DISPLAY, "x", 0, "", ""},
        {NO_DISPLAY, "--s", 0, "", ""},
    };
    for (const SCase& c : cases) {
        SResult r = RunProgram(c.env, c.args);
        EXPECT_EQ(c.status, r.status) << c.args;
        if (c.out.empty()) {
            EXPECT_EQ("", r.out) << c.args;
        } else {
            EXPECT_NE(std::string::npos, r.out.find(c.out)) << c.args << ": " << r.out;
        }
        EXPECT_EQ(c.err, r.err) << c.args;
    }
    // Every mode needs the display and says first which one it could not open; the
    // mode's own report, where it makes one, follows as it always reads.
    const struct {
        const char* args;
        const char* report;  // a piece of what follows the first line, or null for nothing
    } modes[] = {
        {"", nullptr},
        {"/c", nullptr},
        {"/s", "\"Could not create main window\""},
        {"/S", "\"Could not create main window\""},
        {"/p 4711", nullptr},
        {"/a 4711", nullptr},
        {"-root", nullptr},
        {"-window-id 0x400001", "\"Could not create main window\""},
        {"/s --no-sounds --max-fps 30", "\"Could not create main window\""},
    };
    for (const auto& m : modes) {
        for (const auto& display : {std::make_pair(NO_DISPLAY, std::string("DISPLAY is not set")),
                                    std::make_pair(DEAD_DISPLAY, std::string("\":32100\""))}) {
            SResult r = RunProgram(display.first, m.args);
            const std::string first = r.err.substr(0, r.err.find('\n') + 1);
            const std::string after = r.err.substr(first.size());
            const std::string expected = display.first == NO_DISPLAY
                                             ? "zenthor3d: cannot open the X display: DISPLAY is not set\n"
                                             : "zenthor3d: cannot open the X display \":32100\"\n";
            EXPECT_EQ(1, r.status) << "[" << m.args << "] " << display.second;
            EXPECT_EQ(expected, first) << "[" << m.args << "] " << display.second;
            if (m.report) {
                EXPECT_NE(std::string::npos, after.find(m.report)) << "[" << m.args << "] " << r.err;
            } else {
                EXPECT_EQ("", after) << "[" << m.args << "] " << display.second;
            }
            EXPECT_EQ("", r.out) << "[" << m.args << "]";
        }
    }
    // The daemon's variable alone is a run too.
    SResult r = RunProgram(NO_DISPLAY + " XSCREENSAVER_WINDOW=0x400001", "");
    EXPECT_EQ(1, r.status);
    EXPECT_EQ(0u, r.err.rfind("zenthor3d: cannot open the X display: DISPLAY is not set\n", 0)) << r.err;
}

// Option name -> its range ("" for an option without a number).
using OptionMap = std::map<std::string, std::string>;

OptionMap FromHelp(const std::string& help) {
    OptionMap options;
    std::string current;
    std::istringstream lines(help);
    std::string line;
    const std::regex option("^  --([a-z][a-z-]*)");
    const std::regex range("from (\\d+) to (\\d+)");
    std::string pending;
    auto flush = [&] {
        if (current.empty()) return;
        std::smatch m;
        options[current] = std::regex_search(pending, m, range) ? m[1].str() + ".." + m[2].str() : "";
    };
    while (std::getline(lines, line)) {
        std::smatch m;
        if (std::regex_search(line, m, option)) {
            flush();
            current = m[1];
            pending = line;
        } else if (!current.empty() && line.rfind("      ", 0) == 0) {
            pending += " " + line.substr(line.find_first_not_of(' '));
        } else {
            flush();
            current.clear();
        }
    }
    flush();
    return options;
}

OptionMap FromMan(const std::string& page) {
    OptionMap options;
    std::istringstream lines(page);
    std::string line, name;
    const std::regex option("^\\.B[RI]? \\\\-\\\\-([a-z\\\\-]+)");
    const std::regex range("from (\\d+) to (\\d+)");
    bool afterTp = false;
    while (std::getline(lines, line)) {
        std::smatch m;
        if (afterTp && std::regex_search(line, m, option)) {
            name = std::regex_replace(m[1].str(), std::regex("\\\\-"), "-");
            options[name] = "";
        } else if (!name.empty() && line[0] != '.') {
            if (std::regex_search(line, m, range)) options[name] = m[1].str() + ".." + m[2].str();
        } else {
            name.clear();
        }
        afterTp = line == ".TP";
    }
    return options;
}

OptionMap FromXml(const std::string& xml) {
    OptionMap options;
    const std::regex number("<number[^>]*arg=\"--([a-z-]+) %\"[^>]*low=\"(\\d+)\" high=\"(\\d+)\"");
    const std::regex flag("arg-(?:set|unset)=\"--(?:no-)?([a-z-]+)\"");
    const std::regex command("<command arg=\"--([a-z-]+)\"");
    for (std::sregex_iterator it(xml.begin(), xml.end(), number), end; it != end; ++it)
        options[(*it)[1]] = (*it)[2].str() + ".." + (*it)[3].str();
    for (const std::regex* r : {&flag, &command})
        for (std::sregex_iterator it(xml.begin(), xml.end(), *r), end; it != end; ++it) options[(*it)[1]] = "";
    return options;
}

std::string Show(const OptionMap& m) {
    std::string all;
    for (const auto& e : m) all += e.first + (e.second.empty() ? "" : "=" + e.second) + " ";
    return all;
}

TEST(LinuxOptionLists, XmlManPageAndHelpAgree) {
    const OptionMap help = FromHelp(RunProgram("-u DISPLAY", "--help").out);
    const OptionMap man = FromMan(ReadAll(ZENTHOR_MAN_PAGE));
    const OptionMap xml = FromXml(ReadAll(ZENTHOR_OPTION_XML));
    // A few anchors, so that three empty lists cannot agree.
    ASSERT_EQ("10..100", help.count("camera-speed") ? help.at("camera-speed") : "missing") << Show(help);
    ASSERT_EQ("0..1000", help.count("max-fps") ? help.at("max-fps") : "missing") << Show(help);
    ASSERT_TRUE(help.count("root") && help.count("demon") && help.count("version")) << Show(help);
    EXPECT_EQ(help, man) << "help: " << Show(help) << "\nman: " << Show(man);
    // The settings program offers every option but the window, help and version.
    OptionMap offered = help;
    for (const char* name : {"window-id", "help", "version"}) offered.erase(name);
    EXPECT_EQ(offered, xml) << "help: " << Show(offered) << "\nxml: " << Show(xml);
}

}  // namespace

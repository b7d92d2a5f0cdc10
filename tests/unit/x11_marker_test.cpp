// The Linux single-instance marker: a lock that one process at a time can hold.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/x11/x11_services.h"
#include "tests/unit/temp_folder.h"

namespace {

// Every test gets its own temporary folder as XDG_RUNTIME_DIR and a marker name holding the
// process id, then checks who may hold the marker. The test process takes it through Create, while
// a forked child asks for the same name and answers through its exit status. TearDown puts the old
// variable back before the folder is removed.
class InstanceMarker : public ::testing::Test {
protected:
    void SetUp() override {
        folder.reset(new CTempFolder("marker"));
        runtime = folder->path;
        ASSERT_FALSE(runtime.empty());
        const char* old = std::getenv("XDG_RUNTIME_DIR");
        // hadSaved tells a variable that was unset from one set to an empty string, so TearDown
        // restores either exactly.
        if (old) saved = old, hadSaved = true;
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        name = "ZenthorMarkerTest" + std::to_string(getpid());
    }
    void TearDown() override {
        if (hadSaved) setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
        else unsetenv("XDG_RUNTIME_DIR");
        folder.reset();
    }
    // Asks from another process, as a second instance of the program would.
    bool FirstInOtherProcess() {
        pid_t child = fork();
        if (child == 0) {
            uintptr_t h = 0;
            // _exit skips destructors and exit handlers, so the child cannot remove the folder the
            // parent still uses.
            _exit(CX11Markers().Create(name.c_str(), &h) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        // A child ended by a signal also counts as not first.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    std::unique_ptr<CTempFolder> folder;
    std::string runtime, saved, name;
    bool hadSaved = false;
};

TEST_F(InstanceMarker, OneHolderAtATimeAndTheHandleIsKeptEitherWay) {
    uintptr_t first = 0, second = 0;
    EXPECT_TRUE(CX11Markers().Create(name.c_str(), &first));
    EXPECT_NE(first, 0u);
    struct stat st;
    EXPECT_EQ(stat((runtime + "/" + name + ".lock").c_str(), &st), 0);
    EXPECT_FALSE(FirstInOtherProcess());
    EXPECT_FALSE(CX11Markers().Create(name.c_str(), &second));
    EXPECT_NE(second, 0u);  // stored although another holds the marker
    CX11Markers().Close(second);
    CX11Markers().Close(first);
    // Released with its holder: the file left behind does not block anyone.
    EXPECT_TRUE(FirstInOtherProcess());
}

TEST_F(InstanceMarker, AnUnsafeRuntimeFolderIsNotUsed) {
    chmod(runtime.c_str(), 0777);
    uintptr_t handle = 0;
    EXPECT_TRUE(CX11Markers().Create(name.c_str(), &handle));
    struct stat st;
    EXPECT_NE(stat((runtime + "/" + name + ".lock").c_str(), &st), 0);
    // It went to the private per-user folder instead.
    std::string fallback = "/tmp/zenthor3d-" + std::to_string(getuid());
    // lstat does not follow a symbolic link, so a link to a folder would fail the S_ISDIR check.
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 077, 0u);
    EXPECT_FALSE(FirstInOtherProcess());
    CX11Markers().Close(handle);
    // The fixture removes only its own folder, so the lock file left here must be deleted by hand.
    unlink((fallback + "/" + name + ".lock").c_str());
    chmod(runtime.c_str(), 0700);
}

TEST_F(InstanceMarker, NamesThatWouldLeaveTheFolderMakeNoMarker) {
    for (const char* bad : {"../escape", "a/b", "..", ""}) {
        // Starting at 99 shows that Create itself stored the 0.
        uintptr_t handle = 99;
        EXPECT_TRUE(CX11Markers().Create(bad, &handle)) << bad;
        EXPECT_EQ(handle, 0u) << bad;
    }
}

}  // namespace

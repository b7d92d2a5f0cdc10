// How a run request is run: the one policy every back end's request goes through.
#include <gtest/gtest.h>

#include "app/run_request.h"

namespace {

// One request and the policy expected from it. The table has a row per rule, and the loop in the
// test below builds a request from each row.
struct SPolicyCase {
    const char* what;
    bool embedded;
    // 0 is a real value here (mute), so absence needs a marker of its own.
    int32_t soundsGiven;  // -1: not given
    int32_t cameraGiven;  // -1: not given
    // FRAME_CAP_NOT_GIVEN and 0 differ: 0 is an explicit wish for no cap and beats pacedByDefault.
    int32_t maxFps;
    // Counts only when no cap is given: the expected cap is then FRAME_CAP_BY_RENDERER if true, 0
    // if false.
    bool pacedByDefault;
    // Expected:
    bool takesMarker, writesSettings;
    int32_t sounds;  // -1: the stored value stays
    int32_t frameCap;
};

TEST(RunPolicy, SettlesMarkerWriteBackSoundsAndFrameCap) {
    const int32_t NONE = -1;
    const SPolicyCase cases[] = {
        {"the documented run: marker, write-back, no cap", false, NONE, NONE, FRAME_CAP_NOT_GIVEN, false, true, true,
         NONE, 0},
        {"a paced back end's run without a cap", false, NONE, NONE, FRAME_CAP_NOT_GIVEN, true, true, true, NONE,
         FRAME_CAP_BY_RENDERER},
        {"a cap given wins over the default", false, NONE, NONE, 25, true, true, true, NONE, 25},
        {"a cap of 0 given removes the default one", false, NONE, NONE, 0, true, true, true, NONE, 0},
        {"the frame cap is no setting: still written back", false, NONE, NONE, 30, false, true, true, NONE, 30},
        {"embedded runs are silent, take no marker, write nothing", true, NONE, NONE, FRAME_CAP_NOT_GIVEN, true,
         false, false, 0, FRAME_CAP_BY_RENDERER},
        {"unless sounds are asked for", true, 1, NONE, FRAME_CAP_NOT_GIVEN, true, false, false, 1,
         FRAME_CAP_BY_RENDERER},
        {"a replaced setting stops the write-back", false, NONE, 50, FRAME_CAP_NOT_GIVEN, true, true, false, NONE,
         FRAME_CAP_BY_RENDERER},
        {"muting a full-screen run also stops it", false, 0, NONE, FRAME_CAP_NOT_GIVEN, false, true, false, 0, 0},
    };
    for (const SPolicyCase& c : cases) {
        SRunRequest request;
        request.mode = RUN_SAVER;
        request.embedded = c.embedded;
        // Only given values are set, because any override, even one holding the -1 marker, would
        // count as a replaced setting and change the expected write-back.
        if (c.soundsGiven != NONE) request.overrides.Set(&SSettings::sounds, c.soundsGiven);
        if (c.cameraGiven != NONE) request.overrides.Set(&SSettings::cameraTime, c.cameraGiven);
        request.maxFps = c.maxFps;
        request.pacedByDefault = c.pacedByDefault;
        const SRunPolicy policy = RunPolicy(request);
        EXPECT_EQ(c.takesMarker, policy.takesInstanceMarker) << c.what;
        EXPECT_EQ(c.writesSettings, policy.writesSettings) << c.what;
        // Has comes first so that a missing override reads as NONE. In the silent embedded row the
        // request holds no sounds override, so the expected 0 must be added by RunPolicy itself.
        EXPECT_EQ(c.sounds, policy.overrides.Has(&SSettings::sounds) ? policy.overrides.Get(&SSettings::sounds) : NONE)
            << c.what;
        EXPECT_EQ(c.frameCap, policy.frameCap) << c.what;
        // What was given reaches the run unchanged.
        if (c.cameraGiven != NONE) {
            EXPECT_EQ(c.cameraGiven, policy.overrides.Get(&SSettings::cameraTime)) << c.what;
        }
    }
}

// The telling part of a renderer name can stand anywhere: "llvmpipe" leads its string, "swrast"
// ends another. Names that match nothing, the empty string and null all get the hardware cap.
TEST(RunPolicy, DefaultFrameCapHalvesTheRateOfASoftwareRasteriser) {
    const struct {
        const char* renderer;
        int32_t cap;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", SOFTWARE_FRAME_CAP},
        {"softpipe", SOFTWARE_FRAME_CAP},
        {"Mesa X11 swrast", SOFTWARE_FRAME_CAP},
        {"Software Rasterizer", SOFTWARE_FRAME_CAP},
        {"AMD Radeon RX 6600 (radeonsi, navi23)", HARDWARE_FRAME_CAP},
        {"", HARDWARE_FRAME_CAP},
        {nullptr, HARDWARE_FRAME_CAP},
    };
    for (const auto& c : cases) EXPECT_EQ(c.cap, DefaultFrameCap(c.renderer)) << (c.renderer ? c.renderer : "null");
}

TEST(SettingOverrides, ReplaceOnlyWhatWasGiven) {
    // Settings is global, so defaults are restored first; the check on demon below relies on that.
    SetDefaultSettings();
    Settings.cameraTime = 40;
    Settings.path = "kept";
    SSettingOverrides overrides;
    EXPECT_FALSE(overrides.Any());
    overrides.Set(&SSettings::fps, 1);
    // An override of 0 must count as given, not as absent.
    overrides.Set(&SSettings::sounds, 0);
    EXPECT_TRUE(overrides.Any());
    overrides.ApplyTo(Settings);
    EXPECT_EQ(1, Settings.fps);
    EXPECT_EQ(0, Settings.sounds);
    // Never overridden, so the default has to survive ApplyTo, as do the cameraTime and path
    // stored beforehand.
    EXPECT_EQ(1, Settings.demon);
    EXPECT_EQ(40, Settings.cameraTime);
    EXPECT_EQ("kept", Settings.path);
}

}  // namespace

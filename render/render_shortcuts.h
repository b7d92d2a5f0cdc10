// Cheaper ways of submitting exactly the same frame. Each leaves every pixel as it
// was (a test renders with and without them and compares the frames); they are
// switched off only by that test. Each drawer has its own set.
#pragma once

struct SRenderShortcuts {
    // The static scene compiled once into a display list and replayed each frame.
    bool sceneList = true;
    // Under GL_SRC_ALPHA blending a fragment of alpha 0 changes nothing; the alpha
    // test drops it before the blend and the write.
    bool alphaTest = true;
};

// Cheaper ways of drawing the frame. The first kind leaves every pixel as it was (a
// test renders with and without them and compares the frames); the second stays
// within a measured distance of the exact drawing and has one switch that restores
// it. Each drawer has its own set. docs/performance.md measures each, kept or not.
#pragma once

struct SRenderShortcuts {
    // The static scene compiled once into a display list and replayed each frame.
    bool sceneList = true;
    // Under GL_SRC_ALPHA blending a fragment of alpha 0 changes nothing; the alpha
    // test drops it before the blend and the write.
    bool alphaTest = true;
    // The backdrop drawn after the scene, at the far end of the depth range, so only
    // the pixels the scene leaves are filled. Off: it costs more than it saves.
    bool backdropBehindScene = false;

    // Savings that change pixels a little. The vapour layer needs framebuffer objects,
    // which only the Linux back end has; the Windows program draws the exact picture
    // whatever these say.
    // The vapour puffs drawn into one layer of 1/vapourDivisor of the frame's width and
    // height, laid over the frame once; 1 draws them into the frame.
    int vapourDivisor = 2;
    // The layer redrawn every this many frames and laid again in between. 1: every
    // frame (the camera moves the puffs against the scene on every frame).
    int vapourEvery = 1;
    // The scene's textures sampled from one mipmap level per fragment instead of two.
    bool sceneNearestLevel = false;

    // Every saving that changes pixels off: the exact drawing.
    void ExactDrawing() {
        vapourDivisor = 1;
        vapourEvery = 1;
        sceneNearestLevel = false;
    }
};

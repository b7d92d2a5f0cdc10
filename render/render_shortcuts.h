// Cheaper ways of drawing the frame. The first kind leaves every pixel as it was (a
// test renders with and without them and compares the frames); the second stays
// within a measured distance of the exact drawing and has one switch that restores
// it. Each drawer has its own set.
#pragma once

struct SRenderShortcuts {
    // The static scene compiled once into a display list and replayed each frame.
    bool sceneList = true;
    // Under GL_SRC_ALPHA blending a fragment of alpha 0 changes nothing; the alpha
    // test drops it before the blend and the write.
    bool alphaTest = true;

    // Savings that change pixels a little (docs/performance.md shows by how much). They
    // need framebuffer objects, which only the Linux build uses; the Windows program
    // draws the exact picture whatever these say.
    // The vapour puffs drawn into one layer of 1/vapourDivisor of the frame's width and
    // height, laid over the frame once; 1 draws them into the frame.
    int vapourDivisor = 2;

    // Every saving that changes pixels off: the exact drawing.
    void ExactDrawing() { vapourDivisor = 1; }
};

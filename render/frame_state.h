// Per-frame values the drawer publishes for the effect code: the smoothed animation
// time and step, the corner offsets of a camera-facing square of side 2, and the
// size of the picture. The drawer owns one and hands it to its effect set.
#pragma once
#include "base/vector3.h"

struct SBillboardCorners {
    SVector3 TopLeft;
    SVector3 TopRight;
    SVector3 BottomRight;
    SVector3 BottomLeft;
};

struct SFrameState {
    double AnimTime = 0.0;  // animTime after the frame's timing step; 0 before the first frame
    double AnimStep = 0.0;  // smoothStep of the frame
    // Rewritten by every CGLDrawer::SetupCamera.
    SBillboardCorners BillboardCorners = {};
    // The viewport, as the last CGLDrawer::Reshape gave it.
    int width = 0;
    int height = 0;
};

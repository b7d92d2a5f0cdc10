// Per-frame values the drawer publishes for the effect code: the smoothed animation
// time and step, and the corner offsets of a camera-facing square of side 2.
#pragma once
#include "base/vector3.h"

extern double AnimTime;  // animTime after the frame's timing step; 0 before the first frame
extern double AnimStep;  // smoothStep of the frame

struct SBillboardCorners {
    SVector3 TopLeft;
    SVector3 TopRight;
    SVector3 BottomRight;
    SVector3 BottomLeft;
};

// Rewritten by every CGLDrawer::SetupCamera.
extern SBillboardCorners BillboardCorners;

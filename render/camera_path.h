// The camera's sway over the desk: where the eye is at a moment of the path and
// the lens it looks through, always at the origin with z up. The drawer and the
// layout measure both read it. Header-only and free of OpenGL.
#pragma once
#include <cmath>

#include "base/vector3.h"

struct SCameraPose {
    float azimuth, elevation, distance;
};

// The path repeats after 60 pi of its own time: the least common multiple of
// the distance's (4 pi), the elevation's (10 pi) and the azimuth's (6 pi) periods.
constexpr double CAMERA_CYCLE = 60 * 3.14159265358979323846;
constexpr double CAMERA_FOV_Y_DEGREES = 60.0;
constexpr double CAMERA_NEAR = 0.5, CAMERA_FAR = 100.0;

// `t` is the path's own time: the animation time scaled by the camera's speed.
inline SCameraPose CameraPoseAt(double t) {
    double distance = 5 * std::sin(t * 0.5) + 20;
    double elevation = 0.4 * std::sin(t / 5) + 0.2;
    double azimuth = std::sin(t / 3) - 1.570795;  // as written, not pi / 2: the path starts there
    return {static_cast<float>(azimuth), static_cast<float>(elevation), static_cast<float>(distance)};
}

// The point the camera looks from, in world coordinates.
inline SVector3 CameraEye(float azimuth, float elevation, float distance) {
    SVector3 e;
    e.x = static_cast<float>(distance * std::cos(azimuth) * std::cos(elevation));
    e.y = static_cast<float>(distance * std::sin(azimuth) * std::cos(elevation));
    e.z = static_cast<float>(distance * std::sin(elevation));
    return e;
}

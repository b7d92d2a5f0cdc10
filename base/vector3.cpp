/*
 * Does plain float arithmetic on SVector3 and draws random values from the shared generator.
 */
#include "base/vector3.h"

#include <cmath>

#include "base/random.h"

void Add(const SVector3& a, const SVector3& b, SVector3& out) {
    out.x = a.x + b.x;
    out.y = a.y + b.y;
    out.z = a.z + b.z;
}

void Subtract(const SVector3& a, const SVector3& b, SVector3& out) {
    out.x = a.x - b.x;
    out.y = a.y - b.y;
    out.z = a.z - b.z;
}

void Scale(const SVector3& v, float s, SVector3& out) {
    out.x = v.x * s;
    out.y = v.y * s;
    out.z = v.z * s;
}

void Cross(const SVector3& a, const SVector3& b, SVector3& out) {
    // Stored at once, although the next two lines still read a.x and b.x; hence the ban on
    // aliasing.
    out.x = a.y * b.z - a.z * b.y;
    out.y = a.z * b.x - a.x * b.z;
    out.z = a.x * b.y - a.y * b.x;
}

float Normalize(SVector3& v) {
    float sum = v.x * v.x + v.y * v.y + v.z * v.z;
    float length = std::sqrt(sum);
    // Skipping zero avoids dividing 0 by 0, which would give NaN.
    if (length != 0.0f) {
        v.x /= length;
        v.y /= length;
        v.z /= length;
    }
    return length;
}

float RandomRange(float a, float b) {
    // One draw is consumed even when a equals b.
    int r = RandomNext();
    // In double throughout: the span b - a too, so both ends come out exactly.
    return static_cast<float>(static_cast<double>(a) + (r / 32767.0) * (static_cast<double>(b) - a));
}

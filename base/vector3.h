// The small 3D vector shared by the camera, effects, liquid surface, scene
// preparation and the sound listener. Same layout as three packed floats.
#pragma once

struct SVector3 {
    float x, y, z;
};

void Add(const SVector3& a, const SVector3& b, SVector3& out);
void Subtract(const SVector3& a, const SVector3& b, SVector3& out);
void Scale(const SVector3& v, float s, SVector3& out);
// Right-handed a x b; out must not alias a or b.
void Cross(const SVector3& a, const SVector3& b, SVector3& out);
// Makes v unit length in place (a zero vector stays zero); returns the former length.
float Normalize(SVector3& v);
// a + (r / 32767) * (b - a) for one fresh value r of the process-wide generator.
float RandomRange(float a, float b);

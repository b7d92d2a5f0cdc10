// Limits a value to 0..1; NaN passes through unchanged.
#pragma once

inline double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

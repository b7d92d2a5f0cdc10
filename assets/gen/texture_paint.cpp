/*
 * Fills a square float image row by row, calling the shader once for each pixel.
 */
#include "assets/gen/texture_paint.h"

SImage Paint(int size, int channels, const Shader& f) {
    SImage img(size, size, channels);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            SColour c = f((x + 0.5) / size, (y + 0.5) / size);
            float* p = img.At(x, y);
            // One channel keeps only red; otherwise three are written and a fourth is left
            // untouched.
            if (channels == 1) {
                p[0] = c.r;
            } else {
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
            }
        }
    return img;
}

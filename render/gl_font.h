// Single-line overlay text from a 16 x 16 glyph grid texture, placed in fractions
// of the viewport so it looks the same in every display mode.
#pragma once
#include "platform/gl.h"

struct SFontCell {
    float s0, t0, s1, t1;
};

// Texture rectangle of character code c: row c / 16 from the top of the picture,
// column c % 16 from the left; t = 1 is the picture's top edge.
SFontCell FontCell(unsigned char c);

class CGLFont {
public:
    CGLFont() : texture(0) {}
    // Trail frame "CGLFont::Load". False when the image is missing or undecodable
    // (the texture name is then 0 and text draws as solid quads).
    bool Load(const char* name, bool smooth);
    // x from the left and y from the top edge to the top of the text, w x h cells;
    // in the current colour. Leaves matrices, matrix mode, enables and colour alone.
    void DrawString(float x, float y, float w, float h, const char* text);
    // Deletes the texture; the context must be current.
    void Release();
    static void BeginOverlay();
    static void EndOverlay();

    GLuint texture;
};

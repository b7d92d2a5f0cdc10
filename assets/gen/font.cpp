#include "assets/gen/font.h"

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

SImage BakeFontGrid(const std::string& ttfPath) {
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("freetype init failed");
    FT_Face face;
    if (FT_New_Face(lib, ttfPath.c_str(), 0, &face)) {
        FT_Done_FreeType(lib);
        throw std::runtime_error("cannot open font " + ttfPath);
    }
    // 15 pixels per em leaves the capitals about 11 pixels high with room for
    // descenders inside a 16-pixel cell; drawn 22 wide, a mono advance is about
    // 13 pixels, so the fixed-pitch text does not look spaced out.
    FT_Set_Pixel_Sizes(face, 22, 15);
    SImage img(256, 256, 1);
    const int baseline = 12;
    for (int c = 32; c <= 126; ++c) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL)) continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        int cellX = (c % 16) * 16, cellY = (c / 16) * 16;
        int advance = static_cast<int>(g->advance.x >> 6);
        int left = (16 - advance) / 2 + g->bitmap_left;
        int top = baseline - g->bitmap_top;
        // A glyph wider or taller than usual is moved inside its cell, never cut.
        int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        if (left + w > 16) left = 16 - w;
        if (top + h > 16) top = 16 - h;
        if (left < 0) left = 0;
        if (top < 0) top = 0;
        for (unsigned row = 0; row < bm.rows; ++row)
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = left + static_cast<int>(col), y = top + static_cast<int>(row);
                if (x < 0 || x >= 16 || y < 0 || y >= 16) continue;  // stay inside the cell
                unsigned char cov = bm.buffer[static_cast<int>(row) * bm.pitch + static_cast<int>(col)];
                img.At(cellX + x, cellY + y)[0] = cov / 255.0f;
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return img;
}

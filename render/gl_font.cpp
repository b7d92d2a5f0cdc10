/*
 * Draws a string as a row of textured quads, one per character, in a temporary projection that
 * runs from 0 to 1 both ways. Load must have run first; DrawString then takes each texture
 * rectangle from FontCell and works between BeginOverlay and EndOverlay, which push and pop both
 * matrices and must stay paired.
 */
#include "render/gl_font.h"

#include "base/trail.h"
#include "resources/texture.h"

SFontCell FontCell(unsigned char c) {
    SFontCell cell;
    // Code 65 gives column 1 and row 4: s from 0.0625 to 0.125, t from 0.75 down to 0.6875.
    int column = c % 16;
    int row = c / 16;
    cell.s0 = column * 0.0625f;
    cell.s1 = cell.s0 + 0.0625f;
    cell.t0 = 1.0f - row * 0.0625f;
    cell.t1 = cell.t0 - 0.0625f;
    return cell;
}

bool CGLFont::Load(const char* name, bool smooth) {
    CTrailFrame trail("CGLFont::Load");
    // BindImage leaves 0 in the name when it fails.
    return BindImage(name, &texture, smooth, GL_CLAMP);
}

void CGLFont::Release() {
    if (texture) glDeleteTextures(1, &texture);
    // Zero makes a second Release skip the delete.
    texture = 0;
}

void CGLFont::BeginOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, 1, 0, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void CGLFont::EndOverlay() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CGLFont::DrawString(float x, float y, float w, float h, const char* text) {
    BeginOverlay();
    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The projection has y upwards, so y = 0.1 and h = 0.05 give 0.9 and 0.85.
    float top = 1.0f - y;
    float bottom = top - h;
    glBegin(GL_QUADS);
    for (int i = 0; text[i] != 0; ++i) {
        SFontCell cell = FontCell(static_cast<unsigned char>(text[i]));
        float left = x + w * i;
        float right = left + w;
        glTexCoord2f(cell.s0, cell.t0);
        glVertex3f(left, top, -0.5f);
        glTexCoord2f(cell.s1, cell.t0);
        glVertex3f(right, top, -0.5f);
        glTexCoord2f(cell.s1, cell.t1);
        glVertex3f(right, bottom, -0.5f);
        glTexCoord2f(cell.s0, cell.t1);
        glVertex3f(left, bottom, -0.5f);
    }
    glEnd();
    glPopAttrib();
    EndOverlay();
}

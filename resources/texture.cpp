/*
 * Turns named pack images into mipmapped textures, owned by an object or handed to the caller as a
 * bare id. Both routes decode into a temporary image before creating a texture, so a failed decode
 * creates none. The upload leaves the new texture bound, which the wrap and filter calls after it
 * rely on. A current GL context is required.
 */
#include "resources/texture.h"

#include "base/trail.h"
#include "resources/image_decode.h"

namespace {

// Content decides the format: TGA first, JPEG only when the TGA decoder declines.
bool DecodeImage(const char* name, CSmartPtr<CDIB32>& image) {
    if (TGAResource2DIB32(name, image)) return true;
    image.Reset();
    return JPGResource2DIB32(name, image);
}

void UploadImage(const CDIB32& image, GLuint* texture) {
    glEnable(GL_TEXTURE_2D);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, texture);
    glBindTexture(GL_TEXTURE_2D, *texture);
    // Pixels lie in memory as R, G, B, A bytes with the bottom row first, the order GL expects, so
    // nothing is swapped or flipped.
    gluBuild2DMipmaps(GL_TEXTURE_2D, GL_RGBA8, image.GetWidth(), image.GetHeight(), GL_RGBA,
                      GL_UNSIGNED_BYTE, image.GetBits());
}

}  // namespace

CGLTexture::CGLTexture() : loaded(0), texture(0) {}

CGLTexture::~CGLTexture() { Delete(); }

bool CGLTexture::Load(const char* name) {
    Delete();
    CSmartPtr<CDIB32> image;
    if (!DecodeImage(name, image)) {
        loaded = 0;
        return false;
    }
    UploadImage(*image, &texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    loaded = 1;
    return true;
}

bool CGLTexture::Bind() {
    if (!loaded) return false;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    return true;
}

void CGLTexture::Delete() {
    // Clearing the flag makes a repeated call harmless, including the destructor's.
    if (loaded == 1) {
        glDeleteTextures(1, &texture);
        loaded = 0;
    }
}

// On success the caller owns the id and must delete it; on failure it is 0.
bool BindImage(const char* name, GLuint* texture, bool smooth, GLint wrap) {
    CTrailFrame trail("BindImage");
    *texture = 0;
    CSmartPtr<CDIB32> image;
    if (!DecodeImage(name, image)) return false;
    UploadImage(*image, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    // GL_NEAREST samples the base level alone, leaving the smaller mipmaps unused.
    GLint minFilter = smooth ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST;
    GLint magFilter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    return true;
}

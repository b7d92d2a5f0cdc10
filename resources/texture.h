// Pack images as OpenGL textures with full mipmap chains.
#pragma once
#include <cstdint>

#include "platform/gl.h"

class CGLTexture {
public:
    CGLTexture();
    virtual ~CGLTexture();
    bool Load(const char* name);
    bool Bind();
    void Delete();

    int32_t loaded;
    GLuint texture;
};

bool BindImage(const char* name, GLuint* texture, bool smooth, GLint wrap);

// Framebuffer objects and separate blend functions (OpenGL 3.0, or the extension),
// for drawings that go through a texture of their own before they reach the frame.
// A back end whose GL library has the entry points installs them; the stand-in has
// none, so a caller then draws straight into the frame with OpenGL 1.1.
#pragma once
#include "platform/gl.h"
// Only the enumerations and types; the entry points come through the service.
#include <GL/glext.h>

class CGLFramebuffers {
public:
    virtual ~CGLFramebuffers() {}
    // Whether the current context has them. Ask with the context current; when this
    // is false nothing else may be called.
    virtual bool Available() = 0;
    virtual void GenFramebuffers(GLsizei n, GLuint* names) = 0;
    virtual void DeleteFramebuffers(GLsizei n, const GLuint* names) = 0;
    virtual void BindFramebuffer(GLenum target, GLuint name) = 0;
    virtual void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                                      GLint level) = 0;
    virtual void GenRenderbuffers(GLsizei n, GLuint* names) = 0;
    virtual void DeleteRenderbuffers(GLsizei n, const GLuint* names) = 0;
    virtual void BindRenderbuffer(GLenum target, GLuint name) = 0;
    virtual void RenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height) = 0;
    virtual void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                         GLuint renderbuffer) = 0;
    virtual GLenum CheckFramebufferStatus(GLenum target) = 0;
    virtual void BlitFramebuffer(GLint x0, GLint y0, GLint x1, GLint y1, GLint toX0, GLint toY0, GLint toX1,
                                 GLint toY1, GLbitfield mask, GLenum filter) = 0;
    virtual void BlendFuncSeparate(GLenum colourSource, GLenum colourDestination, GLenum alphaSource,
                                   GLenum alphaDestination) = 0;
};

// The installed entry points; the stand-in's Available is always false.
CGLFramebuffers& GetGLFramebuffers();
void SetGLFramebuffers(CGLFramebuffers* framebuffers);

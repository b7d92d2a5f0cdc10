// The framebuffer entry points as the linked GL library exports them.
#define GL_GLEXT_PROTOTYPES 1
#include <cstdlib>
#include <cstring>

#include "platform/x11/x11_services.h"

namespace {

// Passes the calls straight to the linked GL library and keeps no state of its own. The calls act
// on the context current in the calling thread, so one must be current before any of them,
// Available included.
class CX11Framebuffers : public CGLFramebuffers {
public:
    bool Available() override {
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        // Framebuffer objects are core from GL 3.0. atoi stops at the first dot, so "4.6.0" gives
        // 4 and passes, while "2.1" gives 2 and falls through to the extension list. A null
        // version, as without a context, falls through too.
        if (version && std::atoi(version) >= 3) return true;
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // Only versions below 3 normally get this far, where the extensions still come as one
        // string; newer core contexts return null for it.
        return extensions && std::strstr(extensions, "GL_ARB_framebuffer_object") != nullptr;
    }
    void GenFramebuffers(GLsizei n, GLuint* names) override { glGenFramebuffers(n, names); }
    void DeleteFramebuffers(GLsizei n, const GLuint* names) override { glDeleteFramebuffers(n, names); }
    void BindFramebuffer(GLenum target, GLuint name) override { glBindFramebuffer(target, name); }
    void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                              GLint level) override {
        glFramebufferTexture2D(target, attachment, textureTarget, texture, level);
    }
    void GenRenderbuffers(GLsizei n, GLuint* names) override { glGenRenderbuffers(n, names); }
    void DeleteRenderbuffers(GLsizei n, const GLuint* names) override { glDeleteRenderbuffers(n, names); }
    void BindRenderbuffer(GLenum target, GLuint name) override { glBindRenderbuffer(target, name); }
    void RenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height) override {
        glRenderbufferStorage(target, format, width, height);
    }
    void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                 GLuint renderbuffer) override {
        glFramebufferRenderbuffer(target, attachment, renderbufferTarget, renderbuffer);
    }
    GLenum CheckFramebufferStatus(GLenum target) override { return glCheckFramebufferStatus(target); }
    // The first four coordinates are the source rectangle in the read framebuffer, the last four
    // the destination in the draw framebuffer.
    void BlitFramebuffer(GLint x0, GLint y0, GLint x1, GLint y1, GLint toX0, GLint toY0, GLint toX1, GLint toY1,
                         GLbitfield mask, GLenum filter) override {
        glBlitFramebuffer(x0, y0, x1, y1, toX0, toY0, toX1, toY1, mask, filter);
    }
    // Alpha gets its own factors, so blending colour need not disturb the alpha stored in the
    // target.
    void BlendFuncSeparate(GLenum colourSource, GLenum colourDestination, GLenum alphaSource,
                           GLenum alphaDestination) override {
        glBlendFuncSeparate(colourSource, colourDestination, alphaSource, alphaDestination);
    }
};

}  // namespace

CGLFramebuffers& PlatformGLFramebuffers() {
    static CX11Framebuffers framebuffers;
    return framebuffers;
}

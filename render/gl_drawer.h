// The renderer of the saver: set up once after the context exists, told the size of
// its window, then one Draw per frame. It owns everything it draws with (textures,
// font, scene and its display list, effect pools, liquid surface, light state,
// animation time); Release deletes its OpenGL objects while the context is current.
// The saver runs rely on the constructor, Reshape, Init, InitWithPresenter and Draw;
// the rest is open for the offscreen tool and the tests.
#pragma once
#include <functional>
#include <string>

#include "base/holders.h"
#include "base/vector3.h"
#include "display/frame_clock.h"
#include "display/saver_wnd.h"
#include "render/camera_path.h"
#include "render/drawer_options.h"
#include "render/frame_state.h"
#include "render/gl_effects.h"
#include "render/gl_font.h"
#include "render/render_shortcuts.h"
#include "resources/texture.h"
#include "scene/scene.h"

class CGLDrawer {
public:
    CGLDrawer();  // touches no OpenGL state
    virtual ~CGLDrawer();  // Release
    CGLDrawer(const CGLDrawer&) = delete;
    CGLDrawer& operator=(const CGLDrawer&) = delete;
    // Presents the "LOADING..." frame through the window, then loads everything.
    void Init(CSmartPtr<CSaverWnd>& window);
    // The same set-up with the present step supplied by the caller (offscreen renders).
    void InitWithPresenter(const std::function<void()>& present);
    // The window's size in pixels: the viewport and the camera's aspect. Before Init and
    // whenever the size may have changed; the same size again changes nothing.
    void Reshape(int width, int height);
    // One whole frame into the back buffer (no swap); always true.
    bool Draw();
    void DrawGeometry();
    // GL_RENDERER of the current context, read the first time it is asked for.
    const char* Renderer();
    // Deletes every OpenGL object the drawer made (textures, font, the scene's materials,
    // the display list); the context must be current. Repeatable.
    void Release();
    // Projection and view for the eye at (azimuth, elevation, distance); rewrites BillboardCorners.
    void SetupCamera(float azimuth, float elevation, float distance);
    void DrawBackdrop(const SVector3& eye);
    // CScene::Draw, replayed from a display list while the fit stays the same.
    void DrawScene();
    void ApplySceneFilter();

    // Read at every frame; set them before Init, or between frames.
    SDrawerOptions options;
    double prevTime;
    double animTime;
    double smoothStep;
    double frameStep;
    CGLTexture fogTexture;
    CGLTexture forestTexture;
    CGLTexture moonTexture;
    CScene scene;
    CGLFont font;
    // Published for the effects each frame: AnimTime, AnimStep, BillboardCorners, the size.
    SFrameState frame;
    SRenderShortcuts RenderShortcuts;
    CGLEffects effects;
    CStepTicker rippleTicker;
    CStepTicker spawnTicker;
    CStepTicker flickerTicker;
    CFrameClock clock;
    GLuint sceneList = 0;
    std::string renderer;
    bool rendererRead = false;
    bool sceneFilterNearest = false;  // the filter the scene's textures have now
    float listScale[3] = {};
    float listTranslation[3] = {};
    // Light 0's position and diffuse colour, rewritten in place each frame.
    float LightPosition[4] = {3.0f, 0.0f, 5.0f, 1.0f};
    float LightDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

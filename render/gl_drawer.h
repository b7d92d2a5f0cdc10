// The renderer of the saver: set up once after the context exists, then one Draw per frame.
// The saver runs rely on the constructor, Init, InitWithPresenter and Draw; the rest is
// open for the offscreen tool and the tests.
#pragma once
#include <functional>

#include "base/holders.h"
#include "base/vector3.h"
#include "display/frame_clock.h"
#include "display/saver_wnd.h"
#include "render/frame_state.h"
#include "render/gl_effects.h"
#include "render/gl_font.h"
#include "resources/texture.h"
#include "scene/scene.h"

class CGLDrawer {
public:
    CGLDrawer();  // touches no OpenGL state
    virtual ~CGLDrawer();
    // Presents the "LOADING..." frame through the window, then loads everything.
    void Init(CSmartPtr<CSaverWnd>& window);
    // The same set-up with the present step supplied by the caller (offscreen renders).
    void InitWithPresenter(const std::function<void()>& present);
    // One whole frame into the back buffer (no swap); always true.
    bool Draw();
    void DrawGeometry();
    // Projection and view for the eye at (azimuth, elevation, distance); rewrites BillboardCorners.
    void SetupCamera(float azimuth, float elevation, float distance);
    void DrawBackdrop(const SVector3& eye);
    // CScene::Draw, replayed from a display list while the fit stays the same.
    void DrawScene();

    double prevTime;
    double animTime;
    double smoothStep;
    double frameStep;
    CGLTexture fogTexture;
    CGLTexture forestTexture;
    CGLTexture moonTexture;
    CScene scene;
    CGLFont font;
    CGLEffects effects;
    CStepTicker rippleTicker;
    CStepTicker spawnTicker;
    CStepTicker flickerTicker;
    CFrameClock clock;
    GLuint sceneList = 0;
    float listScale[3] = {};
    float listTranslation[3] = {};
};

// The point SetupCamera looks from, in world coordinates (z up, looking at the origin).
SVector3 CameraEye(float azimuth, float elevation, float distance);

// Light 0's position and diffuse colour, rewritten in place each frame.
extern float LightPosition[4];
extern float LightDiffuse[4];

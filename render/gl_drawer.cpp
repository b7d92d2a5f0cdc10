/*
 * Draws the saver's picture with fixed-function OpenGL, from loading to release. Initialisation
 * sets the lasting GL state and shows a loading notice before it reads the scene; each Draw then
 * turns the clock into a smoothed step, advances the surface and the spawns by it and renders. The
 * frame record carries time, picture size and billboard corners to the effects. Reshape must give
 * a size before the first Draw, because the camera's aspect ratio comes from it.
 */
#include "render/gl_drawer.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/scene_facts.h"
#include "base/trail.h"
#include "platform/gl.h"
#include "render/liquid_surface.h"
#include "render/render_shortcuts.h"

CGLDrawer::CGLDrawer()
    : prevTime(0.0), animTime(0.0), smoothStep(0.0), frameStep(0.0), effects(frame, RenderShortcuts, options) {
    clock.Start();
    // Intervals are in seconds of smoothed time, so each ticker runs at about 20 steps a second
    // whatever the frame rate.
    rippleTicker.interval = 0.05;
    spawnTicker.interval = 0.05;
    flickerTicker.interval = 0.05;
}

// Runs while the context still exists (the saver run destroys the drawer first).
CGLDrawer::~CGLDrawer() { Release(); }

// The list and scene texture names are zeroed once deleted, so the destructor's call after an
// earlier one does not delete them again.
void CGLDrawer::Release() {
    if (sceneList) glDeleteLists(sceneList, 1);
    sceneList = 0;
    for (SMat& material : scene.materials) {
        if (material.texture) glDeleteTextures(1, &material.texture);
        material.texture = 0;
    }
    effects.Release();
    font.Release();
    moonTexture.Delete();
    forestTexture.Delete();
    fogTexture.Delete();
}

const char* CGLDrawer::Renderer() {
    if (!rendererRead) {
        const GLubyte* name = glGetString(GL_RENDERER);
        renderer = name ? reinterpret_cast<const char*>(name) : "";
        rendererRead = true;
    }
    return renderer.c_str();
}

void CGLDrawer::Reshape(int width, int height) {
    if (width == frame.width && height == frame.height) return;
    frame.width = width;
    frame.height = height;
    glViewport(0, 0, width, height);
}

void CGLDrawer::Init(CSmartPtr<CSaverWnd>& window) {
    InitWithPresenter([&window] { window->Present(); });
}

void CGLDrawer::InitWithPresenter(const std::function<void()>& present) {
    CTrailFrame trail("CGLDrawer::Init");
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    // Equality must pass: the backdrop drawn after the scene has depth 1.0, the same as the
    // cleared buffer, and GL_LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glEnable(GL_DITHER);

    fogTexture.Load(PACK_FOG);
    forestTexture.Load(PACK_FOREST);
    moonTexture.Load(PACK_MOON);

    font.Load(PACK_FONT, true);

    // Something on screen before the long loads.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor3f(1, 1, 1);
    font.DrawString(0.02f, 0.96f, 0.02f, 0.02f, "LOADING...");
    present();

    const GLfloat modelAmbient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, modelAmbient);
    glEnable(GL_LIGHT0);
    const GLfloat black[4] = {0, 0, 0, 1};
    const GLfloat white[4] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, black);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
    glLightfv(GL_LIGHT0, GL_SPECULAR, white);
    glMaterialfv(GL_FRONT, GL_AMBIENT, white);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, white);
    glMaterialfv(GL_FRONT, GL_SPECULAR, black);
    glMaterialf(GL_FRONT, GL_SHININESS, 64);
    glEnable(GL_NORMALIZE);

    scene.Load(PACK_SCENE);
    effects.LoadTextures();
    effects.liquidSurface.Init();

    // Timing starts when loading ends, so the first frame does not jump.
    clock.Restart();
}

bool CGLDrawer::Draw() {
    CTrailFrame trail("CGLDrawer::Draw");
    double t = clock.GetTime() / 1000.0;
    frameStep = t - prevTime;
    prevTime = t;
    // A running average: a tenth of the new step and nine tenths of the old. After a steady 0.02,
    // a one-second stall gives 0.1 + 0.018 = 0.118, which the cap cuts to 0.1, so the animation
    // slows down instead of jumping.
    smoothStep = 0.1 * frameStep + 0.9 * smoothStep;
    if (smoothStep > 0.1) smoothStep = 0.1;
    animTime += smoothStep;
    frame.AnimStep = smoothStep;
    frame.AnimTime = animTime;

    // Surface steps first: each reseeds the generator the spawns go on drawing from.
    int n = rippleTicker.Advance(smoothStep);
    for (int i = 0; i < n; ++i) effects.liquidSurface.Step();
    n = spawnTicker.Advance(smoothStep);
    for (int i = 0; i < n; ++i) effects.Spawn();

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawGeometry();
    return true;
}

void CGLDrawer::SetupCamera(float azimuth, float elevation, float distance) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(CAMERA_FOV_Y_DEGREES, static_cast<double>(frame.width) / frame.height, CAMERA_NEAR, CAMERA_FAR);

    SVector3 e = CameraEye(azimuth, elevation, distance);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(e.x, e.y, e.z, 0, 0, 0, 0, 0, 1);

    const SVector3 up = {0, 0, 1};
    // The view direction, from eye to origin. CameraPoseAt keeps the elevation between -0.2 and
    // 0.6 radians, so it is never parallel to up and the cross product has a length to normalise.
    SVector3 f = {-e.x, -e.y, -e.z};
    Normalize(f);
    SVector3 r, u;
    Cross(f, up, r);
    Normalize(r);
    Cross(r, f, u);
    Normalize(u);
    SBillboardCorners& b = frame.BillboardCorners;
    // Offsets from a square's centre: with r as x and u as y these are (-1, 1), (1, 1), (1, -1)
    // and, after the negation, (-1, -1).
    Subtract(u, r, b.TopLeft);
    Add(u, r, b.TopRight);
    Subtract(r, u, b.BottomRight);
    Add(u, r, b.BottomLeft);
    Scale(b.BottomLeft, -1.0f, b.BottomLeft);
}

void CGLDrawer::DrawGeometry() {
    CTrailFrame trail("CGLDrawer::DrawGeometry");
    double t = (options.cameraSpeed / 100.0) * animTime;
    const SCameraPose pose = CameraPoseAt(t);
    SetupCamera(pose.azimuth, pose.elevation, pose.distance);
    const SVector3 eye = CameraEye(pose.azimuth, pose.elevation, pose.distance);
    if (!RenderShortcuts.backdropBehindScene) DrawBackdrop(eye);

    glEnable(GL_LIGHTING);
    LightPosition[0] = 3.0f;
    LightPosition[1] = 0.0f;
    LightPosition[2] = 5.0f;
    LightPosition[3] = 1.0f;
    int n = flickerTicker.Advance(smoothStep);
    for (int i = 0; i < n; ++i) {
        float v = RandomRange(0.75f, 1.0f);
        LightDiffuse[0] = v;
        LightDiffuse[1] = v;
        LightDiffuse[2] = v;
    }
    // GL transforms the position by the current modelview matrix, so this must follow SetupCamera
    // for the light to stay fixed in the world.
    glLightfv(GL_LIGHT0, GL_POSITION, LightPosition);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, LightDiffuse);
    glLightf(GL_LIGHT0, GL_LINEAR_ATTENUATION, 0.1f);

    const float boxMin[3] = {-15.0f, -15.0f, -6.0f};
    const float boxMax[3] = {15.0f, 15.0f, 0.4f};
    scene.FitToBox(boxMin, boxMax);
    DrawScene();

    glDisable(GL_LIGHTING);
    if (RenderShortcuts.backdropBehindScene) DrawBackdrop(eye);
    effects.DrawAll();

    glPushAttrib(GL_ENABLE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    if (options.showFps) {
        glColor3f(1, 1, 1);
        // Keeps the division finite: a step under 0.1 ms shows as 1.00 fps. The raw step is used,
        // so the figure is that of the latest frame, not smoothed.
        if (frameStep < 0.0001) frameStep = 1.0;
        char text[64];
        std::snprintf(text, sizeof text, "%4.2f fps", 1.0 / frameStep);
        font.DrawString(0.02f, 0.02f, 0.02f, 0.02f, text);
    }
    glPopAttrib();
}

// The scene's textures keep the filter the shortcuts ask for.
void CGLDrawer::ApplySceneFilter() {
    // Filters belong to the texture objects, so they are set just when the shortcut changes, and a
    // recorded scene list remains usable.
    if (sceneFilterNearest == RenderShortcuts.sceneNearestLevel) return;
    sceneFilterNearest = RenderShortcuts.sceneNearestLevel;
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    for (const SMat& material : scene.materials) {
        if (!material.texture) continue;
        glBindTexture(GL_TEXTURE_2D, material.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        sceneFilterNearest ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    }
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void CGLDrawer::DrawScene() {
    ApplySceneFilter();
    if (!RenderShortcuts.sceneList) {
        scene.Draw();
        return;
    }
    // The list is reused while the fitting it was recorded with matches bit for bit; otherwise it
    // is recorded again under the same name.
    bool fitted = sceneList && std::memcmp(listScale, scene.scale, sizeof listScale) == 0 &&
                  std::memcmp(listTranslation, scene.translation, sizeof listTranslation) == 0;
    if (fitted) {
        glCallList(sceneList);
        return;
    }
    if (!sceneList) sceneList = glGenLists(1);
    // Zero means GL gave no name; this frame draws directly and the next tries again.
    if (!sceneList) {
        scene.Draw();
        return;
    }
    // The first frame draws while it records; a failure leaves no half-made list.
    glNewList(sceneList, GL_COMPILE_AND_EXECUTE);
    try {
        scene.Draw();
    } catch (...) {
        // The list must be closed first, or later GL calls would still be recorded into it.
        glEndList();
        glDeleteLists(sceneList, 1);
        sceneList = 0;
        throw;
    }
    glEndList();
    std::memcpy(listScale, scene.scale, sizeof listScale);
    std::memcpy(listTranslation, scene.translation, sizeof listTranslation);
}

// What happens on and above the desk: bubbles in the bowl, sparkles and vapour
// leaving it, flame and smoke over the candle, the skull silhouette and the flame
// glow. CGLEffects owns the pools, the effect textures and the liquid surface; it
// reads the frame values, the shortcuts and the options of the drawer that owns it.
#pragma once
#include <cstdint>

#include "base/vector3.h"
#include "render/drawer_options.h"
#include "render/frame_state.h"
#include "render/liquid_surface.h"
#include "render/render_shortcuts.h"
#include "render/vapour_layer.h"
#include "resources/texture.h"

// Fixed array with swap-with-last removal: no allocation after start-up.
template <class T, int N>
class CParticlePool {
public:
    void Clear() { count = 0; }
    // A full pool drops the record.
    void Add(const T& record) {
        if (count < N) records[count++] = record;
    }
    // The former last record takes slot i; the order is not kept.
    void RemoveAt(int i) {
        if (count > 0 && i >= 0 && i < count) {
            --count;
            records[i] = records[count];
        }
    }
    int GetCount() const { return count; }
    T& GetAt(int i) { return records[i]; }
    static constexpr int Capacity() { return N; }

    T records[N];
    int32_t count = 0;
};

struct SBubble {
    SVector3 position;
    SVector3 velocity;  // units per frame
};

struct SSparkle {
    SVector3 position;
    SVector3 velocity;
    SVector3 startColour;
    SVector3 endColour;
    float age;
    float life;
};

struct SFlameParticle {
    SVector3 position;
    float startColour[4];
    float endColour[4];
    float riseSpeed;  // units per second along z
    float age;
    float life;
    float halfSize;
};

struct SVapourPuff {
    SVector3 position;
    SVector3 endColour;
    SVector3 startColour;
    float riseSpeed;
    float age;
    float life;
    float halfSize;
};

// Just above the candle wick: source of flame and smoke, centre of the glow.
extern const SVector3 FlamePoint;

class CGLEffects {
public:
    // All three are read at every pass; they must outlive the effect set.
    CGLEffects(const SFrameState& frame, const SRenderShortcuts& shortcuts, const SDrawerOptions& options);
    ~CGLEffects();
    CGLEffects(const CGLEffects&) = delete;
    CGLEffects& operator=(const CGLEffects&) = delete;
    // smoke, sparkle, bubble, skull, flare; failures ignored.
    bool LoadTextures();
    // One vapour puff, sparkle, bubble and flame particle, in that order.
    void Spawn();
    // Updates and draws every effect of this frame, the liquid surface and the glow.
    void DrawAll();
    void DrawBillboard(const SVector3& centre, float halfSize);
    void DrawWobblingBillboard(const SVector3& centre, float halfSize);

    // Pass by pass, in DrawAll's order.
    void DrawBubbles();
    void DrawSparkles();
    void DrawFlames();
    void DrawVapour(CVapourTarget& target);
    void DrawSkull();
    void DrawGlow();

    // Empties the four pools.
    void ClearPools();
    // Deletes the effect and surface textures and the vapour layer; the context must be current.
    void Release();

    CParticlePool<SBubble, 256> Bubbles;
    CParticlePool<SSparkle, 128> Sparkles;
    CParticlePool<SFlameParticle, 128> Flames;
    CParticlePool<SVapourPuff, 256> VapourPuffs;
    CLiquidSurface liquidSurface;

private:
    void BeginParticlePass(CGLTexture& texture);
    void DropClearFragments();
    void Corner(const SVector3& centre, const SVector3& offset, float scale);

    const SFrameState& frame;
    const SRenderShortcuts& shortcuts;
    const SDrawerOptions& options;
    CGLTexture smokeTexture;
    CGLTexture sparkleTexture;
    CGLTexture bubbleTexture;
    CGLTexture skullTexture;
    CGLTexture flareTexture;
    CVapourLayer vapourLayer;
    CExactVapour exactVapour;
    CVapourTarget* corners = nullptr;  // told of each corner while the puffs are drawn
};

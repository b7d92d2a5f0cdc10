// What happens on and above the desk: bubbles in the bowl, sparkles and vapour
// leaving it, flame and smoke over the candle, the skull silhouette and the flame
// glow. All effect state is module-wide; CGLEffects is only the way in.
#pragma once
#include <cstdint>

#include "base/vector3.h"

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

extern CParticlePool<SBubble, 256> Bubbles;
extern CParticlePool<SSparkle, 128> Sparkles;
extern CParticlePool<SFlameParticle, 128> Flames;
extern CParticlePool<SVapourPuff, 256> VapourPuffs;

// Just above the candle wick: source of flame and smoke, centre of the glow.
extern const SVector3 FlamePoint;

class CGLEffects {
public:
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
    void DrawVapourAndSkull();
    void DrawGlow();
};

// Empties the four pools (a fresh run in tests and the render tool).
void ClearEffectPools();

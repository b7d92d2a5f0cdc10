/*
 * Turns elapsed clock time into whole ticks and makes one random draw per table row on each tick.
 * Init must run first, because it sets the tick length and the time base that Tick measures from.
 * Rows that hit go to PlaySample with random volume, pan and pitch.
 */
#include "sound/ambient_scheduler.h"

#include "base/random.h"
#include "base/scene_facts.h"
#include "base/vector3.h"
#include "sound/sound_api.h"

const SAmbientSound AmbientSounds[AMBIENT_SOUND_COUNT] = {
    {PACK_BIRD1, 0.4f, 7.0f},
    {PACK_BIRD3, 0.4f, 7.0f},
    {PACK_THUNDER1, 0.2f, 15.0f},
    {PACK_THUNDER2, 0.15f, 15.0f},
};

namespace {
const double AMBIENT_TICK = 0.1;
}

CAmbientScheduler::CAmbientScheduler() { clock.Start(); }

void CAmbientScheduler::Init() {
    clock.Restart();
    ticker.interval = AMBIENT_TICK;
    lastTime = 0.0;
}

void CAmbientScheduler::Tick() {
    double now = clock.GetTime() / 1000.0;
    double step = now - lastTime;
    lastTime = now;
    // A slow frame or a stall counts as one tick at most, so sounds never pile up.
    if (step > AMBIENT_TICK) step = AMBIENT_TICK;
    uint32_t n = static_cast<uint32_t>(ticker.Advance(step));
    const SVector3 still = {0.0f, 0.0f, 0.0f};
    for (uint32_t t = 0; t < n; ++t) {
        for (int i = 0; i < AMBIENT_SOUND_COUNT; ++i) {
            const SAmbientSound& row = AmbientSounds[i];
            int r = RandomNext();
            // A 7 s row gives m = 70, so a 1 in 70 chance per tick and a mean gap of 70 ticks.
            // Keep meanInterval at 0.1 or more: below that m is 0 and the remainder is undefined.
            int m = static_cast<int>(row.meanInterval * 10.0);
            if (r % m != 0) continue;
            // The draw order is fixed: volume, pan, pitch, instance.
            float volume = RandomRange(0.0f, 1.0f) * row.maxVolume;
            float pan = RandomRange(-1.0f, 1.0f);
            float pitch = RandomRange(0.8f, 1.2f);
            // Steps of 4, the row count, keep the rows' ids apart: row 2 with a remainder of 37
            // gets 150.
            int instance = i + (RandomNext() % 100) * 4;
            PlaySample(row.name, AMBIENT_OWNER_ID, instance, 0, volume, pan, pitch, &still, &still);
        }
    }
}

// Birdsong and thunder at random moments over the background loop. Time is cut
// into 0.1 s ticks; on every tick each row of the table has a fixed chance to play.
#pragma once
#include "display/frame_clock.h"

struct SAmbientSound {
    const char* name;
    float maxVolume;
    float meanInterval;  // seconds
};

constexpr int AMBIENT_SOUND_COUNT = 4;
extern const SAmbientSound AmbientSounds[AMBIENT_SOUND_COUNT];

class CAmbientScheduler {
public:
    CAmbientScheduler();
    // Resets the clock and the tick length; call once before the frame loop.
    void Init();
    // Once per frame, after the frame is presented and before UpdateSound.
    void Tick();

    CStepTicker ticker;
    CFrameClock clock;
    double lastTime = 0.0;  // seconds, clock reading at the previous Tick
};

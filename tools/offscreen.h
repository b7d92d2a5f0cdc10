// The offscreen OpenGL context (OSMesa) of the render tool and the pixel tests.
#pragma once
#include "tools/render_support.h"

// One process-wide OSMesa context; each call re-targets it at a buffer of the given
// size (textures survive) and sets the viewport. False when OSMesa cannot make one.
bool UseOffscreenContext(int width, int height);
void ReleaseOffscreenContext();

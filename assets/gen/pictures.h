// The executable's own picture: the 32 x 32 16-colour application icon. (The
// preview bitmap is a rendered frame of the scene: tools/zenthor_render.)
#pragma once
#include "assets/gen/bytes.h"
#include "assets/gen/image.h"

Bytes MakeIcon();

// The executable's own pictures: the 200 x 150 preview bitmap and the 32 x 32
// 16-colour application icon.
#pragma once
#include "assets/gen/bytes.h"
#include "assets/gen/image.h"

SImage PaintPreview();  // a painted night desk, until a rendered frame replaces it
Bytes MakePreviewBitmap();
Bytes MakeIcon();

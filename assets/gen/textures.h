// Procedural pictures for every image entry of the pack, each at its shipped size.
#pragma once
#include "assets/gen/image.h"

// The sky behind the desk.
SImage Fog();
SImage Moon();
SImage Forest();

// The desk and the books.
SImage OldWood();
SImage RedBookCover();
SImage GreenBookCover();
SImage BookPages();

// The props: metals, bone, feather, wax, glass and the mirrors of the gems.
SImage Copper();
SImage Bronze();
SImage Brass();
SImage Bone();
SImage Feather();
SImage Black();
SImage CopperMap();
SImage SteelMap();
SImage WaxMap();
SImage BlueGemMap();
SImage RedGemMap();

// The effects' sprites.
SImage Sparkle();
SImage Bubble();
SImage Flare();
SImage Smoke();
SImage SkullSilhouette();

// Procedural pictures for every image entry of the pack, each at its shipped size;
// the painting helpers they share are in texture_paint.h.
#pragma once
#include "assets/gen/image.h"

// The sky behind the desk (textures_backdrop.cpp).
SImage Fog();
SImage Moon();
SImage Forest();

// The desk and the books (textures_desk.cpp).
SImage OldWood();
SImage RedBookCover();
SImage GreenBookCover();
SImage BookPages();

// The props: metals, bone, feather, wax, glass and the mirrors of the gems
// (textures_props.cpp).
SImage Copper();
SImage Bronze();
SImage Brass();
SImage Bone();
SImage Feather();
SImage Black();
SImage IronMap();
SImage SteelMap();
SImage WaxMap();
SImage BlueGemMap();
SImage RedGemMap();

// The effects' sprites (textures_particles.cpp).
SImage Sparkle();
SImage Bubble();
SImage Flare();
SImage Smoke();
SImage SkullSilhouette();

// Procedural pictures for every image entry of the pack.
#pragma once
#include <string>

#include "assets/gen/image.h"

// The picture for one pack image name (as listed in the pack), at its shipped size.
// Throws std::invalid_argument for a name that is not an image of the pack.
SImage MakeTexture(const std::string& name);

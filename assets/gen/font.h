// The overlay font: printable ASCII baked from a TrueType face into a 16 x 16
// grid of 16 x 16 cells (code c at row c / 16 from the top, column c % 16).
#pragma once
#include <string>

#include "assets/gen/image.h"

// Throws std::runtime_error when the face cannot be opened.
SImage BakeFontGrid(const std::string& ttfPath);

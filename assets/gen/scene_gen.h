// The desk scene "out.3db": the objects in world units and the file encoder.
#pragma once
#include <string>
#include <vector>

#include "assets/gen/bytes.h"
#include "assets/gen/mesh.h"

// The material list of the scene file, in material-index order.
const std::vector<std::string>& SceneTextures();
// Every object of the desk, in file order.
std::vector<SMesh> BuildDeskScene();
// Texture list, then the objects, each with one face group.
Bytes EncodeScene(const std::vector<std::string>& textures, const std::vector<SMesh>& objects);

// A soft shadow baked into the desk's wood where something stands on it or
// leans over it: darkest along the segment from a to b (world x, y; a blob
// when they meet), fading out over the radius, which with the strength runs
// from its value at a to its value at b. The scene light is fixed and casts
// nothing, so these are what ground the objects on the desk.
struct SDeskShadow {
    double ax, ay, bx, by;
    double radiusA, radiusB, strengthA, strengthB;
};
const std::vector<SDeskShadow>& DeskShadows();


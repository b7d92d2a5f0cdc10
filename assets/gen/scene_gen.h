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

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
// leans over it. The footprint is a rounded rectangle: a centre, the angle of
// its long side, the half lengths of its straight sides and a rounding added
// all round it (a disc when both half lengths are 0, a capsule when one is).
// Inside it the wood is dark; outside, a narrow dark rim (`contact` wide)
// where the object meets the wood, and a wider soft shadow (`soft` wide)
// pushed `lean` units away from the candle, whose light the wood shows. The
// scene light is fixed and casts nothing, so these are what set the objects
// onto the desk.
struct SDeskShadow {
    double x, y, turn;
    double halfLong, halfShort, round;
    double contact, soft, lean;
    double strength;  // how much of the light the footprint's edge loses, 0 .. 1
};
const std::vector<SDeskShadow>& DeskShadows();
// Where the candle's flame stands over the desk (world x, y): the shadows lean away from it.
void CandleOnDesk(double& x, double& y);

// A contact sheet: frames at evenly spaced moments of the camera's sway, tiled
// into one picture, for judging the scene from every point of its path.
#pragma once
#include <string>

#include "tools/render_support.h"

// The camera's height follows sin(T / 5): one full swing from its highest point
// down to its lowest and back takes 10 pi seconds of camera time. The sheet starts
// at the highest point of the second swing (the effects have filled by then), so
// frame 0 is the top of the path, frame 3 the middle going down, frame 6 the
// bottom and frame 9 the middle coming back up.
const int CONTACT_SHEET_COLUMNS = 4;
const int CONTACT_SHEET_ROWS = 3;
const int CONTACT_SHEET_FRAMES = CONTACT_SHEET_COLUMNS * CONTACT_SHEET_ROWS;

// Animation time of frame `index` for the camera speed in percent (not 0).
double ContactSheetTime(int index, int cameraTime);

// Renders the frames at the options' size each (the options' time is not used)
// and writes them as one PNG, frame 0 at the top left, left to right, then down.
bool WriteContactSheet(const std::string& path, const SRenderOptions& options);

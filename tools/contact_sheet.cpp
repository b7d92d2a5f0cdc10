#include "tools/contact_sheet.h"

#include <cstring>

namespace {

const double PI = 3.14159265358979323846;
const int GAP = 4;           // pixels between the frames and round the edge
const uint8_t BORDER = 24;   // their grey

}  // namespace

double ContactSheetTime(int index, int cameraTime) {
    const double swing = 10 * PI;            // one full swing of the height
    const double firstTop = 2.5 * PI + swing; // sin(T / 5) = 1 for the second time
    double cameraSeconds = firstTop + swing * index / CONTACT_SHEET_FRAMES;
    return cameraSeconds * 100.0 / cameraTime;
}

bool WriteContactSheet(const std::string& path, const SRenderOptions& options) {
    const int32_t cameraTime = options.Setting(&SSettings::cameraTime);
    if (cameraTime <= 0) return false;
    const int w = options.width, h = options.height;
    SImage sheet;
    sheet.width = CONTACT_SHEET_COLUMNS * w + (CONTACT_SHEET_COLUMNS + 1) * GAP;
    sheet.height = CONTACT_SHEET_ROWS * h + (CONTACT_SHEET_ROWS + 1) * GAP;
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, BORDER);
    for (size_t i = 3; i < sheet.rgba.size(); i += 4) sheet.rgba[i] = 255;
    for (int k = 0; k < CONTACT_SHEET_FRAMES; ++k) {
        SRenderOptions frameOptions = options;
        frameOptions.animTime = ContactSheetTime(k, cameraTime);
        SImage frame = RenderScene(frameOptions).last;
        if (frame.width != w || frame.height != h) return false;
        // Rows are bottom-up: the first row of cells sits at the top of the picture.
        int column = k % CONTACT_SHEET_COLUMNS, row = k / CONTACT_SHEET_COLUMNS;
        int x0 = GAP + column * (w + GAP);
        int y0 = GAP + (CONTACT_SHEET_ROWS - 1 - row) * (h + GAP);
        for (int y = 0; y < h; ++y)
            std::memcpy(&sheet.rgba[(static_cast<size_t>(y0 + y) * sheet.width + x0) * 4], frame.At(0, y),
                        static_cast<size_t>(w) * 4);
    }
    return WritePng(path, sheet);
}

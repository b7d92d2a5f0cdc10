// A bare GLX window and context for the benchmarks: what the saver draws into on
// Linux, without the saver's input handling.
#pragma once

class CBenchWindow {
public:
    ~CBenchWindow();
    // A mapped width x height window with a double-buffered RGBA context and a
    // 24-bit depth buffer, made current. False without a display or a visual.
    bool Create(int width, int height);
    void Swap();

private:
    void* display = nullptr;
    unsigned long window = 0;
    unsigned long colormap = 0;
    void* context = nullptr;
};

// Failures that end the program are exceptions. Every function that matters is a
// trail frame: a catch-all handler that adds the function's name to ErrorTrail and
// rethrows the same object. The top-level report shows the trail and ErrorMessage.
#pragma once
#include <string>

extern std::string ErrorMessage;  // innermost message, quote characters included
extern std::string ErrorTrail;    // frame names, outermost first

// What every trail frame's handler does before it rethrows.
void AddTrailFrame(const char* name);

// Runs body as trail frame `name`: anything thrown gains the frame and is rethrown unchanged.
template <class F>
auto TrailFrame(const char* name, F&& body) -> decltype(body()) {
    try {
        return body();
    } catch (...) {
        AddTrailFrame(name);
        throw;
    }
}

// The exception kinds the program throws. They carry nothing and are never inspected.
struct CUserException {};
struct CMemoryException {};
struct CInvalidArgException {};
struct CArchiveException {};

// Failures that end the program are exceptions. Every function that matters is a
// trail frame: while an exception leaves the function, the function's name is added
// to ErrorTrail, and the same object goes on unchanged. The top-level report shows
// the trail and ErrorMessage.
#pragma once
#include <exception>
#include <string>

extern std::string ErrorMessage;  // innermost message, quote characters included
extern std::string ErrorTrail;    // frame names, outermost first

// What every trail frame does while an exception passes through it.
void AddTrailFrame(const char* name);

// A trail frame: declared first in a function's body, it adds `name` to the trail
// when the body is left by an exception, and does nothing when the body returns.
//     void CGLDrawer::Init() {
//         CTrailFrame trail("CGLDrawer::Init");
//         ...
//     }
// Locals declared after it are destroyed before the name is added. A frame made
// while another exception unwinds (in a destructor) reacts only to exceptions
// thrown after it was made.
class CTrailFrame {
public:
    explicit CTrailFrame(const char* name) : name(name), pending(std::uncaught_exceptions()) {}
    CTrailFrame(const CTrailFrame&) = delete;
    CTrailFrame& operator=(const CTrailFrame&) = delete;
    ~CTrailFrame() {
        if (std::uncaught_exceptions() <= pending) return;
        // A destructor may not throw while unwinding: with no memory left for the
        // trail, the frame is left out and the exception goes on to the report.
        try {
            AddTrailFrame(name);
        } catch (...) {
        }
    }

private:
    const char* name;
    int pending;
};

// The exception kinds the program throws. They carry nothing and are never inspected.
struct CUserException {};
struct CMemoryException {};
struct CInvalidArgException {};
struct CArchiveException {};

/*
 * Builds the trail innermost first by prepending: B, then its caller A, gives "A() -> B()".
 */
#include "base/trail.h"

std::string ErrorMessage;
std::string ErrorTrail;

void AddTrailFrame(const char* name) {
    if (ErrorTrail.empty()) {
        ErrorTrail = name;
        ErrorTrail += "()";
        return;
    }
    std::string inner = ErrorTrail;
    ErrorTrail = name;
    ErrorTrail += "() -> ";
    ErrorTrail += inner;
}

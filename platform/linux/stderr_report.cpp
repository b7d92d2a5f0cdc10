/*
 * Folds a report into a single prefixed line and writes it to standard error, ignoring the caption
 * and flags.
 */
#include "platform/linux/stderr_report.h"

#include <cstdio>

std::string OneLineReport(const char* text) {
    std::string line = "zenthor3d: ";
    bool pendingBreak = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        // A run of line breaks (the trail's "\n\n" joint) becomes one ": ".
        if (*p == '\n' || *p == '\r') {
            pendingBreak = true;
            continue;
        }
        // 11 is the length of the prefix, so leading breaks add nothing; trailing ones are never
        // written. "\nA\n\nB\n" gives "zenthor3d: A: B".
        if (pendingBreak && line.size() > 11) line += ": ";
        pendingBreak = false;
        line += *p;
    }
    return line;
}

namespace {
class CStderrReport : public CMessageBoxSink {
public:
    void Show(const char* text, const char*, unsigned) override {
        std::string line = OneLineReport(text) + "\n";
        std::fputs(line.c_str(), stderr);
    }
};
}  // namespace

CMessageBoxSink& StderrReportSink() {
    static CStderrReport sink;
    return sink;
}

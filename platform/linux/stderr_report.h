// The fatal report of an embedded run: a daemon's hack has no one to show a box
// to, so the report becomes one line on standard error.
#pragma once
#include <string>

#include "platform/message_box.h"

// "zenthor3d: " and the report with its line breaks folded into one line.
std::string OneLineReport(const char* text);
CMessageBoxSink& StderrReportSink();

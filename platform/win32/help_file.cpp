/*
 * Swaps the program's file name for ReadMe.chm, keeping the separator before it.
 */
#include "platform/win32/help_file.h"

std::string HelpFileBeside(const std::string& programFile) {
    size_t separator = programFile.find_last_of("\\/");
    if (separator == std::string::npos) return "";
    return programFile.substr(0, separator + 1) + "ReadMe.chm";
}

// zenthor_option_docs: writes the option lists that ship with the Linux program from
// the table its command line reads, so they cannot drift from it:
//   zenthor_option_docs xml OUT               the daemon settings program's description
//   zenthor_option_docs man TEMPLATE OUT      the man page, its @OPTIONS@ line replaced by
//                                             the option list and @VERSION@ by the version
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_request.h"
#include "programs/linux/command_line.h"

namespace {

// Handles each input character once, so the ampersand an entity brings in is not escaped again.
// The double quote is covered because the results also go into attributes in double quotes, where
// an apostrophe may stay as it is.
std::string XmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// A daemon's run: what a flag's box shows when the daemon passes nothing for it.
bool OnInEmbeddedRuns(const SSettingInfo& setting) {
    // Asks the run policy with only the embedded flag set and the rest of the request at its
    // defaults. An override there beats the table: a flag with default 1 that the policy overrides
    // with 0 gives false.
    SRunRequest request;
    request.embedded = true;
    SRunPolicy policy = RunPolicy(request);
    if (policy.overrides.Has(setting.field)) return policy.overrides.Get(setting.field) != 0;
    return setting.defaultValue != 0;
}

// An option without a setting is taken to be the frame cap, so another number of that sort would
// need its own branch here.
int32_t DefaultOf(const SOptionInfo& o) {
    // A graphics processor's; a software rasteriser's run without the option gets less.
    return o.setting ? o.setting->defaultValue : HARDWARE_FRAME_CAP;
}

// One number or box, when the settings program offers the option.
void Entry(std::ostringstream& out, const SOptionInfo& o) {
    // An option without a label stays out of the XML but still reaches the man page, since
    // ManOptions does not look at the label.
    if (!o.label) return;
    const std::string name = o.name;
    if (o.kind == OPTION_NUMBER) {
        // A slider needs a text for both ends; a number without a setting, or with just one label,
        // becomes a spin button. The reads of the two labels below rely on this test having found
        // the setting.
        const bool slider = o.setting && o.setting->lowLabel && o.setting->highLabel;
        out << "  <number id=\"" << name << "\" type=\"" << (slider ? "slider" : "spinbutton") << "\" arg=\"--"
            << name << " %\"\n          _label=\"" << XmlEscape(o.label) << "\"";
        if (slider)
            out << " _low-label=\"" << XmlEscape(o.setting->lowLabel) << "\" _high-label=\""
                << XmlEscape(o.setting->highLabel) << "\"";
        out << "\n          low=\"" << o.low << "\" high=\"" << o.high << "\" default=\"" << DefaultOf(o)
            << "\"/>\n\n";
    } else if (o.kind == OPTION_FLAG) {
        // The box passes the option that differs from what the run does anyway.
        const bool on = OnInEmbeddedRuns(*o.setting);
        // A box that starts ticked carries arg-unset, so clearing it passes the --no- form; one
        // that starts clear carries arg-set, so ticking it passes the plain form. Left alone,
        // neither adds an argument. A labelled flag must have a setting, as it is dereferenced
        // above unchecked.
        out << "  <boolean id=\"" << name << "\" _label=\"" << XmlEscape(o.label) << "\" "
            << (on ? "arg-unset=\"--no-" : "arg-set=\"--") << name << "\"/>\n";
    }
}

// Switches become fixed command entries the user cannot change. Window and action options match
// none of the three passes, so they never appear here.
std::string Xml() {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!-- Made by zenthor_option_docs from the program's option table. -->\n"
           "<screensaver name=\"zenthor3d\" _label=\"Zenthor 3D\">\n";
    const std::vector<SOptionInfo> options = CommandLineOptions();
    for (const SOptionInfo& o : options)
        if (o.kind == OPTION_SWITCH) out << "  <command arg=\"--" << o.name << "\"/>\n\n";
    // The numbers first, then the boxes.
    for (const SOptionInfo& o : options)
        if (o.kind == OPTION_NUMBER) Entry(out, o);
    for (const SOptionInfo& o : options)
        if (o.kind == OPTION_FLAG) Entry(out, o);
    out << "\n  <_description>\n"
           "A candle-lit night desk with books, a skull, calipers and a quill, and a copper\n"
           "bowl of rippling liquid that bubbles, sparkles and steams, under a drifting fog\n"
           "sky with the moon and a ring of trees.\n"
           "  </_description>\n"
           "</screensaver>\n";
    return out.str();
}

// Dashes as roff wants them in option names.
std::string RoffName(const std::string& name) {
    std::string out;
    for (char c : name) {
        // Roff may print a bare hyphen as a typographic one, which a shell would not accept when
        // pasted; the escaped form stays a minus sign.
        if (c == '-') out += "\\-";
        else out += c;
    }
    return out;
}

std::string Sentence(std::string text) {
    // toupper is undefined for negative values other than EOF and char may be signed, hence the
    // cast through unsigned char.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    // The full stop is added here, so help texts in the table must come without one.
    return text + ".";
}

// Covers every option in the table's own order. The line right after .TP is the entry's tag and
// what follows is its indented body, so each case must write exactly one line.
std::string ManOptions() {
    std::ostringstream out;
    for (const SOptionInfo& o : CommandLineOptions()) {
        const std::string name = RoffName(o.name);
        out << ".TP\n";
        switch (o.kind) {
        case OPTION_FLAG:
            // .BR alternates bold and roman and joins its arguments without spaces, so the quoted
            // one carries the comma and its space. A flag named "fog" prints as --fog, --no-fog.
            out << ".BR \\-\\-" << name << " \", \" \\-\\-no\\-" << name << "\n";
            break;
        case OPTION_NUMBER:
            out << ".BI \\-\\-" << name << " \" n\"\n";
            break;
        case OPTION_WINDOW:
            out << ".BI \\-\\-" << name << " \" window\"\n";
            break;
        case OPTION_SWITCH:
        case OPTION_ACTION:
            out << ".B \\-\\-" << name << "\n";
            break;
        }
        std::string help = o.help;
        // Added before Sentence puts the stop: "set the rate" with limits 1 and 60 ends as "Set
        // the rate, from 1 to 60."
        if (o.kind == OPTION_NUMBER)
            help += ", from " + std::to_string(o.low) + " to " + std::to_string(o.high);
        out << Sentence(help) << "\n";
        if (o.setting) {
            out << "Default: the stored setting (" << DefaultText(*o.setting) << " when there is none)";
            if (o.kind == OPTION_FLAG && o.setting->defaultValue != 0 && !OnInEmbeddedRuns(*o.setting))
                out << "; off in embedded runs";
            out << ".\n";
        } else if (o.kind == OPTION_NUMBER) {
            // Without a setting the default depends on the renderer, so the page prints a text,
            // where the XML needs a single number and takes the one from DefaultOf.
            out << "Default: " << FRAME_CAP_DEFAULT_TEXT << ", for every run; the renderer is known once the\n"
                   "OpenGL context is made.\n";
        }
    }
    return out.str();
}

bool ReadFile(const std::string& path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    // An empty file sets failbit on the string stream, but only the opening is tested, so an empty
    // template counts as read and is turned down later for its missing markers.
    all << in.rdbuf();
    *text = all.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing first makes a failure to write buffered text show in the result; a file that could
    // not be opened also gives false here.
    return static_cast<bool>(out.flush());
}

// Changes the first occurrence only and leaves the text alone when the marker is absent.
bool Replace(std::string* text, const std::string& marker, const std::string& with) {
    size_t at = text->find(marker);
    if (at == std::string::npos) return false;
    text->replace(at, marker.size(), with);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "xml" && argc == 3) {
        if (WriteFile(argv[2], Xml())) return 0;
        std::fprintf(stderr, "zenthor_option_docs: cannot write %s\n", argv[2]);
        return 1;
    }
    // The options marker must be followed directly by a newline; a template with CRLF line ends
    // does not match and is refused.
    if (what == "man" && argc == 4) {
        std::string page;
        if (!ReadFile(argv[2], &page)) {
            std::fprintf(stderr, "zenthor_option_docs: cannot read %s\n", argv[2]);
            return 1;
        }
        // The list replaces its marker line whole.
        if (!Replace(&page, "@OPTIONS@\n", ManOptions()) || !Replace(&page, "@VERSION@", ProgramVersion())) {
            // The output file has not been opened yet, so a bad template leaves an earlier page as
            // it was.
            std::fprintf(stderr, "zenthor_option_docs: %s lacks @OPTIONS@ or @VERSION@\n", argv[2]);
            return 1;
        }
        if (WriteFile(argv[3], page)) return 0;
        std::fprintf(stderr, "zenthor_option_docs: cannot write %s\n", argv[3]);
        return 1;
    }
    std::fprintf(stderr, "usage: zenthor_option_docs xml OUT | man TEMPLATE OUT\n");
    return 2;
}

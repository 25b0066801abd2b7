/*
 * Turns command-line arguments into an Options record, or into a request for help, the version or
 * an error. Each option other than help and version is one row of a table: its name, whether it
 * takes a value, and a function that checks the text and stores it. ParseCommandLine walks the
 * arguments once, applies the row of each option it meets and gives up at the first fault.
 * ReportCommandLine then prints what is due and tells the caller whether to run or which code to
 * exit with.
 */
#include "engine/base/options.h"

#include "engine/base/number_text.h"
#include "engine/base/status.h"

#include <cstdio>
#include <functional>
#include <limits>

namespace engine {
namespace {

// OptionalValue is read only from the --name=value form; a following argument is never taken for
// it.
enum class Takes { Nothing, Value, OptionalValue };

struct OptionSpec {
    const char* name;
    Takes takes;
    // Applies the value; fails with the reason it is wrong.
    std::function<Status(Options&, const std::string&)> apply;
};

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

Status NotEmpty(const std::string& value, const char* what) {
    return value.empty() ? Status::Error(std::string("expected ") + what + ", got nothing") : Status::Ok();
}

// ".." is refused anywhere, even inside a name like "a..b", and slashes fail the character test,
// so an accepted name holds no path step.
bool IsSceneName(const std::string& name) {
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '.' || c == ' ';
        if (!ok) return false;
    }
    return true;
}

// Checks only length and characters: "zz-99" passes, whether or not such a language exists.
bool IsLanguageCode(const std::string& code) {
    if (code.empty() || code.size() > 35) return false;
    for (char c : code) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

// Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" leaves "600x2" for the
// height, which ParseInt32 refuses. The options change only once both sides are valid.
Status ParseWindow(Options& o, const std::string& v) {
    const size_t x = v.find_first_of("xX");
    const auto w = x == std::string::npos ? std::nullopt : ParseInt32(v.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : ParseInt32(v.substr(x + 1));
    constexpr int kMaxSide = 16384;
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide)
        return Status::Error("expected WIDTHxHEIGHT in pixels (1 to 16384 each), got " + Quoted(v));
    o.windowWidth = *w;
    o.windowHeight = *h;
    // Tells a requested 540x960 from the default of the same size.
    o.windowSizeGiven = true;
    return Status::Ok();
}

Status ParseScreenshot(Options& o, const std::string& v) {
    // The first colon ends the time, so the file part may hold colons itself: "2.5:a:b.png" means
    // 2.5 seconds and "a:b.png".
    const size_t colon = v.find(':');
    const auto t = colon == std::string::npos ? std::nullopt : ParseDouble(v.substr(0, colon));
    // The !t test must come first: it also covers a missing colon, where colon + 1 would wrap
    // round to 0. "2.5:" fails the size test because no file name follows.
    if (!t || *t < 0 || colon + 1 >= v.size())
        return Status::Error("expected TIME:FILE with a time of 0 seconds or more, got " + Quoted(v));
    o.screenshots.push_back({*t, v.substr(colon + 1)});
    return Status::Ok();
}

// Zero is accepted, and out stays untouched when the text is refused.
Status ParseSeconds(std::optional<double>& out, const std::string& v) {
    const auto t = ParseDouble(v);
    if (!t || *t < 0) return Status::Error("expected a number of seconds, 0 or more, got " + Quoted(v));
    out = *t;
    return Status::Ok();
}

Status ParseNow(Options& o, const std::string& v) {
    const Result<LocalDateTime> t = ParseLocalDateTime(v);
    if (!t) {
        return Status::Error("expected an ISO-8601 date and time such as 2024-05-01T09:30:00 (" + t.error() +
                             "), got " + Quoted(v));
    }
    // Both forms are kept, the parsed time and the text as typed; a refused text sets neither.
    o.now = *t;
    o.nowText = v;
    return Status::Ok();
}

Status ParseAutoplay(Options& o, const std::string& v) {
    o.autoplay = true;
    // Plain --autoplay and "--autoplay=" both arrive as an empty value and leave the probability
    // as it was, 0.8 by default.
    if (v.empty()) return Status::Ok();
    const auto p = ParseFloat(v);
    if (!p || *p < 0 || *p > 1) return Status::Error("expected a probability from 0 to 1, got " + Quoted(v));
    o.autoplayRight = *p;
    return Status::Ok();
}

// The reason a value is wrong, unless it is right.
Status Unless(bool right, const std::string& why) { return right ? Status::Ok() : Status::Error(why); }

// For the switches: they take no value and cannot be wrong.
template <bool Options::*flag>
Status Set(Options& o, const std::string&) {
    o.*flag = true;
    return Status::Ok();
}

// Built at the first call and kept until exit, so the pointers FindSpec returns stay valid. Names
// stand without their dashes. A new option needs a row here and, by hand, a line in UsageText.
// Several rows store the value before checking it; a failure then discards the whole Options
// record, so the bad value does not get out.
const std::vector<OptionSpec>& Specs() {
    static const std::vector<OptionSpec> specs = {
        {"headless", Takes::Nothing, Set<&Options::headless>},
        {"realtime", Takes::Nothing, Set<&Options::realtime>},
        {"control", Takes::Nothing, Set<&Options::control>},
        {"offline", Takes::Nothing, Set<&Options::offline>},
        {"fullscreen", Takes::Nothing, Set<&Options::fullscreen>},
        {"data-dir", Takes::Value, [](Options& o, auto& v) { return o.dataDir = v, NotEmpty(v, "a folder"); }},
        {"assets", Takes::Value, [](Options& o, auto& v) { return o.assets = v, NotEmpty(v, "a folder"); }},
        {"script", Takes::Value, [](Options& o, auto& v) { return o.script = v, NotEmpty(v, "a file"); }},
        {"trace", Takes::Value, [](Options& o, auto& v) { return o.trace = v, NotEmpty(v, "a file or -"); }},
        {"seed", Takes::Value,
         [](Options& o, auto& v) {
             o.seed = ParseUInt64(v);
             // Tests for presence, since 0 is a valid seed.
             return Unless(o.seed.has_value(),
                           "expected a whole number from 0 to 18446744073709551615, got " + Quoted(v));
         }},
        {"until", Takes::Value, [](Options& o, auto& v) { return ParseSeconds(o.until, v); }},
        {"scene", Takes::Value,
         [](Options& o, auto& v) {
             o.scene = v;
             return Unless(IsSceneName(v), "expected a scene name (letters, digits, '_', '-', '.', no folders), got " +
                                               Quoted(v));
         }},
        {"autoplay", Takes::OptionalValue, ParseAutoplay},
        {"screenshot", Takes::Value, ParseScreenshot},
        {"lang", Takes::Value,
         [](Options& o, auto& v) {
             o.lang = v;
             return Unless(IsLanguageCode(v), "expected a language code such as en-US or mk, got " + Quoted(v));
         }},
        {"now", Takes::Value, ParseNow},
        {"ads", Takes::Value,
         [](Options& o, auto& v) {
             o.ads = v;
             return Unless(v == "offline" || v == "demo", "expected offline or demo, got " + Quoted(v));
         }},
        {"window", Takes::Value, ParseWindow},
        {"renderer", Takes::Value,
         [](Options& o, auto& v) {
             o.renderer = v;
             return Unless(v == "auto" || v == "gpu" || v == "software",
                           "expected auto, gpu or software, got " + Quoted(v));
         }},
    };
    return specs;
}

const OptionSpec* FindSpec(const std::string& name) {
    for (const auto& spec : Specs())
        if (name == spec.name) return &spec;
    return nullptr;
}

// Starts from a fresh result, so options applied before the fault are dropped and the defaults
// come back with the error.
ParsedCommandLine Error(std::string text) {
    ParsedCommandLine p;
    p.action = ParsedCommandLine::Action::Error;
    p.error = std::move(text);
    return p;
}

}  // namespace

// Options apply from left to right. A repeated option with a value replaces the earlier value,
// except --screenshot, which appends.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    ParsedCommandLine parsed;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help and version end the walk at once: later arguments are not checked, but a fault
        // further left has already returned an error.
        if (arg == "--help" || arg == "-h") return parsed.action = ParsedCommandLine::Action::Help, parsed;
        if (arg == "--version") return parsed.action = ParsedCommandLine::Action::Version, parsed;
        // rfind with position 0 tests for the prefix alone. A bare "--" is refused too.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) return Error("unexpected argument " + Quoted(arg) + " (see --help)");

        const size_t eq = arg.find('=');
        // For "--seed=42" eq is 6, so the name takes 4 characters from position 2. Only the first
        // '=' splits; later ones belong to the value.
        const std::string name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
        const OptionSpec* spec = FindSpec(name);
        if (!spec) return Error("unknown option --" + name + " (see --help)");

        std::string value;
        if (eq != std::string::npos) {
            if (spec->takes == Takes::Nothing) return Error("--" + name + " takes no value");
            value = arg.substr(eq + 1);
        } else if (spec->takes == Takes::Value) {
            // The next argument is not taken when it starts with "--", so "--scene --offline"
            // reports a missing value. A single dash passes, as "--trace -" needs; a value that
            // does begin with two dashes has to use the '=' form.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return Error("--" + name + " needs a value");
            // Steps past the value so the loop does not read it as an option.
            value = args[++i];
        }
        // The empty value of "--seed=" also gets here; refusing it is up to the row's function.
        if (const Status applied = spec->apply(parsed.options, value); !applied) {
            return Error("--" + name + ": " + applied.error());
        }
    }
    // Checked after the loop so that --realtime and --headless may come in either order.
    if (parsed.options.realtime && !parsed.options.headless) {
        // A window already runs on the wall clock; the flag only matters without one.
        parsed.options.realtime = false;
    }
    return parsed;
}

ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // argv[0] is the program name, which the other overload does not expect.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

// The defaults quoted here repeat those in Options, so a change there needs one here.
std::string UsageText(const std::string& program) {
    return "Usage: " + program + " [options]\n"
           "  --headless            no window, no audio device; fixed 1/60 s frames, as fast as possible\n"
           "  --realtime            with --headless: pace frames to the wall clock\n"
           "  --data-dir DIR        where stored progress and analytics live (default: the XDG data folder)\n"
           "  --assets DIR          the assets folder (default: next to the binary, then the install prefix)\n"
           "  --seed N              seed of the random generator (default: from the clock, and reported)\n"
           "  --until SECONDS       stop after this much game time\n"
           "  --scene NAME          once the boot objects exist, go to this scene instead of the splash target\n"
           "  --script FILE         timed commands, one per line: at SECONDS command...\n"
           "  --control             read commands from standard input, answer each with one JSON line\n"
           "  --trace FILE          write the trace as JSON lines; '-' for standard error\n"
           "  --autoplay[=P]        a built-in player, right with probability P (default 0.8)\n"
           "  --screenshot T:FILE   save a PNG of the frame at game time T (repeatable; works headless)\n"
           "  --lang CODE           start with this language (en-US or mk)\n"
           "  --offline             the device reports no network\n"
           "  --now ISO-8601        the local date and time at start (then runs with game time)\n"
           "  --ads offline|demo    adverts record their calls only, or draw a labelled placeholder\n"
           "  --window WxH          window size in pixels (default 540x960)\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --renderer WHICH      auto (default: the graphics card when there plainly is one), gpu, or\n"
           "                        software (the engine's own drawing into the window)\n"
           "  --help, --version\n"
           "Exit codes: 0 normal end, 1 fatal error, 2 bad arguments.\n";
}

// SKYSUMS_VERSION, when the build defines it, must be something a std::string can append, such as
// a string literal.
std::string VersionText() {
#ifdef SKYSUMS_VERSION
    return std::string("Sky Sums ") + SKYSUMS_VERSION;
#else
    return "Sky Sums";
#endif
}

std::optional<int> ReportCommandLine(const ParsedCommandLine& parsed, const std::string& program) {
    switch (parsed.action) {
        case ParsedCommandLine::Action::Run: return std::nullopt;
        case ParsedCommandLine::Action::Help: std::fputs(UsageText(program).c_str(), stdout); return 0;
        case ParsedCommandLine::Action::Version: std::printf("%s\n", VersionText().c_str()); return 0;
        case ParsedCommandLine::Action::Error: std::fprintf(stderr, "%s: %s\n", program.c_str(), parsed.error.c_str()); return 2;
    }
    // Reached only if action holds a value outside the enumerators; that counts as bad arguments.
    return 2;
}

}  // namespace engine

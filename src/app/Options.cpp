/*
 * Turns the argument list into an Options value or one error text, stopping at the first error.
 * ParseOptions walks the arguments once; its lambdas share the loop index, take an option's value,
 * check it and word the complaint, while scripted inputs go through the text helpers above it.
 * What depends on the whole command line, namely options that need another and frames against
 * --frames, is collected during the walk and checked after it, so the order of the options does
 * not matter.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <set>
#include <string_view>
#include <type_traits>

#include "app/CommandLineInput.h"

namespace {
// How often an option may be given and what it needs beside it. An option with a value that is not
// listed here may be given once (a second --scene or --frames would silently replace the first),
// and needs no other.
struct OptionRule {
    std::string_view option;
    bool repeatable = false;
    std::string_view needs = {};  // an option that must be given too
};
// Needs are followed one step at a time: --chain-rounds asks for --chain, and --chain in turn asks
// for --autopilot, so a missing --autopilot is still caught.
constexpr OptionRule kOptionRules[] = {
    {"--press", true},
    {"--tap", true},
    {"--key", true},
    {"--network-at", true},
    {"--chain", false, "--autopilot"},
    {"--linger", false, "--autopilot"},
    {"--autopilot-slowdown", false, "--autopilot"},
    {"--chain-rounds", false, "--chain"},
};

// An unlisted option gets a rule built from its name alone, so the defaults apply: not repeatable,
// needs nothing.
OptionRule RuleOf(std::string_view option) {
    for (const OptionRule& rule : kOptionRules)
        if (rule.option == option) return rule;
    return {option};
}

// An option naming a frame of the run, kept to check it against --frames once every option is read.
struct FramedOption {
    // The option and its value as typed, for the error message.
    std::string option, text;
    int lastFrame;       // as written
    int firstFrame = 1;  // the number of the run's first frame for this option
};

// The whole text must be the number: an empty text, "12x", "+5" or a leading blank fails, and
// "nan" fails the range comparison. T is deduced from out, min and max together, so the bounds
// must have exactly the type of out (hence 0LL and the cast for --ad-seed). out may already be
// overwritten when the result is false.
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}
// "WHAT@FRAME": splits at the last '@'; false when either side is missing or the frame is not 1 or more.
bool SplitAtFrame(const std::string& text, std::string& what, std::string& frames) {
    // Taking the last '@' lets the first part hold one itself: "A@B@12" gives "A@B" and "12". The
    // frame text is not read as a number here; the callers do that.
    size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size()) return false;
    what = text.substr(0, at);
    frames = text.substr(at + 1);
    return true;
}

// The lower bound of 1 is for press, tap and key frames; --network-at also allows 0 and calls
// ParseNumber itself.
bool ParseFrame(const std::string& text, int& frame) { return ParseNumber(text, frame, 1, INT32_MAX); }

// Fractions and negative values pass, so a point may lie outside the screen. "nan" and "inf" are
// read as numbers but fail the bounds.
bool ParseCoordinate(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= -100000 && out <= 100000;
}

// "WIDTHxHEIGHT" in pixels, each from 64 to 16384.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    // Splits at the first 'x': "1280x800" gives 1280 and 800, while "1280x800x2" fails because
    // "800x2" is not a whole number.
    size_t x = text.find('x');
    return x != std::string::npos && ParseNumber(text.substr(0, x), width, 64, 16384) &&
           ParseNumber(text.substr(x + 1), height, 64, 16384);
}

// Checks the form only; whether anything exists at the path is not known while options are parsed.
bool ParsePress(const std::string& text, ScriptedPress& press) {
    std::string frame;
    return SplitAtFrame(text, press.path, frame) && ParseFrame(frame, press.frame);
}

bool ParseTap(const std::string& text, ScriptedTap& tap) {
    std::string point, frame;
    if (!SplitAtFrame(text, point, frame) || !ParseFrame(frame, tap.frame)) return false;
    // "640,400@30" arrives here as the point "640,400" with frame 30 already read. A second comma
    // fails, since it stays in the text of y.
    size_t comma = point.find(',');
    return comma != std::string::npos && ParseCoordinate(point.substr(0, comma), tap.x) &&
           ParseCoordinate(point.substr(comma + 1), tap.y);
}

// "NAME@10-20" gives first 10 and last 20; "NAME@10" gives 10 for both. A reversed range such as
// "20-10" fails. The name is not looked up here but in ParseScriptedInput.
bool ParseKey(const std::string& text, ScriptedKey& key) {
    std::string frames;
    if (!SplitAtFrame(text, key.name, frames)) return false;
    size_t dash = frames.find('-');
    if (dash == std::string::npos) {
        if (!ParseFrame(frames, key.first)) return false;
        key.last = key.first;
        return true;
    }
    return ParseFrame(frames.substr(0, dash), key.first) && ParseFrame(frames.substr(dash + 1), key.last) &&
           key.last >= key.first;
}
// Expects one of --press, --tap and --key: whatever is not one of the first two is read as a key.
// The new entry is appended before it is parsed, so a failure leaves a partly filled one in the
// list; the error then ends the whole parse.
bool ParseScriptedInput(const std::string& option, const std::string& text, Options& o, std::string& error) {
    if (option == "--press") {
        if (ParsePress(text, o.presses.emplace_back())) return true;
        error = "--press expects PATH@FRAME (a frame from 1), not '" + text + "'";
    } else if (option == "--tap") {
        if (ParseTap(text, o.taps.emplace_back())) return true;
        error = "--tap expects X,Y@FRAME (reference units, a frame from 1), not '" + text + "'";
    } else {
        if (!ParseKey(text, o.keys.emplace_back())) {
            error = "--key expects NAME@FRAME or NAME@FIRST-LAST (frames from 1), not '" + text + "'";
            return false;
        }
        // The form was fine, so an unknown name gets its own message, which lists the valid keys.
        if (IsGameKey(o.keys.back().name)) return true;
        std::string names;
        for (std::string_view name : kGameKeys) names += (names.empty() ? "" : ", ") + std::string(name);
        error = "--key: no key '" + o.keys.back().name + "' (the keys are " + names + ")";
    }
    return false;
}

// "%g" drops trailing zeros: 0.25 shows as "0.25" and 20.0 as "20", where std::to_string would
// give "0.250000" and "20.000000".
std::string Shown(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}
}  // namespace

// Written by hand: an option added to ParseOptions must be added here too.
const char* UsageText() {
    return "usage: shuttle-run [--headless] [--data DIR] [--prefs FILE] [--scene NAME|INDEX] [--level N]\n"
           "                   [--frames N] [--fps N] [--window WIDTHxHEIGHT] [--fixed-step] [--render-scale S]\n"
           "                   [--log FILE] [--dump FILE] [--screenshot FILE]\n"
           "                   [--autopilot [--chain [--chain-rounds N]] [--linger N] [--autopilot-slowdown F]]\n"
           "                   [--press PATH@FRAME]... [--tap X,Y@FRAME]... [--key NAME@FRAME[-FRAME]]...\n"
           "                   [--network none|carrier|lan] [--api-level N] [--device-model TEXT]\n"
           "                   [--network-at FRAME:none|carrier|lan]... [--memory-mb N] [--ads-test-mode 0|1]\n"
           "                   [--ad-fill 0..1] [--ad-latency-ms N] [--ad-seed N] [--ad-network-errors 0..1]\n"
           "                   [--ad-internal-errors 0..1] [--ad-show-failures 0..1] [--ad-init ready|fail|timeout]\n"
           "                   [--ad-throttle N] [--ad-banner-refresh-s N] [--ad-network-check-ms N]\n"
           "                   [--ad-pauses-game] [--ad-thread-check 0|1]\n"
           "                   [--consent ask|personalised|non-personalised] [--help]\n";
}

// On an error the options hold whatever was read up to that point, so a caller must look at the
// error first.
ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // The names seen so far. std::less<> lets contains() take the string_view of a rule directly.
    // The set is sorted, so of several unmet needs the alphabetically first option is reported.
    std::set<std::string, std::less<>> given;
    std::vector<FramedOption> framed;
    for (size_t i = 0; i < args.size(); ++i) {
        // Remembers where the option stood; i moves on when a value is taken, which is how the
        // duplicate check below tells values from plain flags.
        const size_t at = i;
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like: "--log --headless" makes "--headless"
        // the file name. An empty argument counts as missing. arg still refers to the option after
        // ++i, so later messages name the option and not its value.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                result.error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out, auto min, auto max) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseNumber(text, out, min, max)) {
                // The two wordings need different formatting: "%g" would shorten a large integer
                // bound such as 2147483647 to 2.14748e+09. Bounds of 0 and 1 read as a fraction,
                // others like 0.25 and 1 as a range.
                if constexpr (std::is_floating_point_v<std::remove_cvref_t<decltype(out)>>)
                    result.error = arg +
                                   (min == 0 && max == 1 ? std::string(" expects a fraction from 0 to 1")
                                                         : " expects a number from " + Shown(min) + " to " + Shown(max)) +
                                   ", not '" + text + "'";
                else
                    result.error = arg + " expects an integer from " + std::to_string(min) + " to " +
                                   std::to_string(max) + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        // out is written before it is compared, so it holds the rejected text after a failure.
        auto oneOf = [&](std::string& out, std::initializer_list<const char*> choices) {
            if (!value(out)) return false;
            for (const char* choice : choices)
                if (out == choice) return true;
            std::string names;
            for (const char* choice : choices) names += (names.empty() ? "" : ", ") + std::string(choice);
            result.error = arg + " expects one of " + names + ", not '" + out + "'";
            return false;
        };
        // Accepts 0 or 1 as the next argument, not words such as "true"; a 2 is reported as
        // outside the range 0 to 1.
        auto flag = [&](bool& out) {
            int n01 = 0;
            if (!number(n01, 0, 1)) return false;
            out = n01 != 0;
            return true;
        };
        bool ok = true;
        // Holds the number for the optional fields, which number() cannot fill directly; they are
        // set only once the value has passed and stay empty otherwise.
        int n = 0;
        if (arg == "--headless") o.headless = true;
        else if (arg == "--help" || arg == "-h") o.help = true;
        else if (arg == "--data") ok = value(o.dataDir);
        else if (arg == "--prefs") ok = value(o.prefsFile);
        else if (arg == "--scene") ok = value(o.scene);
        else if (arg == "--log") ok = value(o.logFile);
        else if (arg == "--dump") ok = value(o.dumpFile);
        else if (arg == "--screenshot") ok = value(o.screenshotFile);
        else if (arg == "--level") { if ((ok = number(n, INT32_MIN, INT32_MAX))) o.level = n; }
        else if (arg == "--frames") { if ((ok = number(n, 0, INT32_MAX))) o.frames = n; }
        else if (arg == "--fps") ok = number(o.fps, 1, 1000);
        else if (arg == "--window") {
            std::string text;
            // The size is parsed only when there was a value, so a missing one keeps the message
            // that value() set.
            if ((ok = value(text)) && !(ok = ParseWindowSize(text, o.windowWidth, o.windowHeight)))
                result.error = "--window expects WIDTHxHEIGHT (pixels, 64 to 16384 each), not '" + text + "'";
        }
        else if (arg == "--fixed-step") o.fixedStep = true;
        else if (arg == "--render-scale") ok = number(o.renderScale, 0.25, 1.0);
        else if (arg == "--autopilot") o.autopilot = true;
        else if (arg == "--chain") o.chain = true;
        else if (arg == "--chain-rounds") ok = number(o.chainRounds, 1, 1000);
        else if (arg == "--press" || arg == "--tap" || arg == "--key") {
            std::string text;
            // A key is recorded with its last frame, so the whole time it is held must fit into
            // the run.
            if ((ok = value(text) && ParseScriptedInput(arg, text, o, result.error)))
                framed.push_back({arg, text, arg == "--press" ? o.presses.back().frame
                                             : arg == "--tap" ? o.taps.back().frame
                                                              : o.keys.back().last});
        }
        else if (arg == "--linger") ok = number(o.linger, 0, INT32_MAX);
        else if (arg == "--autopilot-slowdown") ok = number(o.autopilotSlowdown, 1.0, 20.0);
        else if (arg == "--network") ok = oneOf(o.network, {"none", "carrier", "lan"});
        else if (arg == "--network-at") {
            std::string text;
            Options::NetworkChange change;
            size_t colon = std::string::npos;
            if ((ok = value(text))) {
                // The frame stands before the network here and counts from 0. Without a colon, ok
                // turns false before the frame text is cut out.
                colon = text.find(':');
                std::string network = colon == std::string::npos ? "" : text.substr(colon + 1);
                ok = colon != std::string::npos && ParseNumber(text.substr(0, colon), change.frame, 0, INT32_MAX) &&
                     (network == "none" || network == "carrier" || network == "lan");
                if (ok) {
                    change.network = network;
                    o.networkChanges.push_back(change);
                    framed.push_back({arg, text, change.frame, 0});
                } else {
                    result.error = "--network-at expects FRAME:none|carrier|lan, not '" + text + "'";
                }
            }
        }
        else if (arg == "--ads-test-mode") {
            // Goes through a local so that the optional stays empty unless the option was given
            // with a valid value.
            bool on = false;
            if ((ok = flag(on))) o.adsTestMode = on;
        }
        else if (arg == "--api-level") ok = number(o.apiLevel, 1, 1000);
        else if (arg == "--device-model") ok = value(o.deviceModel);
        else if (arg == "--memory-mb") { if ((ok = number(n, 1, INT32_MAX))) o.memoryMb = n; }
        else if (arg == "--ad-fill") ok = number(o.adFill, 0.0, 1.0);
        else if (arg == "--ad-latency-ms") ok = number(o.adLatencyMs, 0, 600000);
        else if (arg == "--ad-seed") ok = number(o.adSeed, 0LL, static_cast<long long>(INT64_MAX));
        else if (arg == "--ad-network-errors") ok = number(o.adNetworkErrors, 0.0, 1.0);
        else if (arg == "--ad-internal-errors") ok = number(o.adInternalErrors, 0.0, 1.0);
        else if (arg == "--ad-show-failures") ok = number(o.adShowFailures, 0.0, 1.0);
        else if (arg == "--ad-init") ok = oneOf(o.adInit, {"ready", "fail", "timeout"});
        else if (arg == "--ad-throttle") ok = number(o.adThrottle, 0, 1000);
        else if (arg == "--ad-banner-refresh-s") ok = number(o.adBannerRefreshS, 0, 86400);
        else if (arg == "--ad-network-check-ms") ok = number(o.adNetworkCheckMs, 0, 600000);
        else if (arg == "--ad-pauses-game") o.adPausesGame = true;
        else if (arg == "--ad-thread-check") ok = flag(o.adThreadCheck);
        else if (arg == "--consent") ok = oneOf(o.consent, {"ask", "personalised", "non-personalised"});
        else {
            // A stray word without dashes ends up here too, as there are no positional arguments.
            result.error = "unknown option '" + arg + "'";
            ok = false;
        }
        if (!ok) return result;
        // A flag given twice says the same thing twice; a second value would replace the first.
        const bool tookValue = i > at;
        // The insertion has to come first in this condition: it records every accepted option,
        // flags included, for the needs check below. Thus --headless twice passes, --press twice
        // passes by its rule, and --fps 30 --fps 60 is an error.
        if (!given.insert(arg).second && tookValue && !RuleOf(arg).repeatable) {
            result.error = arg + " is given twice; it takes one value";
            return result;
        }
    }
    // Runs after the loop because the needed option may come later on the command line.
    for (const std::string& option : given) {
        std::string_view needs = RuleOf(option).needs;
        if (!needs.empty() && !given.contains(needs)) {
            result.error = option + " needs " + std::string(needs);
            return result;
        }
    }
    for (const FramedOption& input : framed) {
        // With --frames 10, a press at frame 10 passes (10 - 1 = 9) and one at 11 fails; for
        // --network-at, counting from 0, frame 9 passes and 10 fails. With --frames 0 any such
        // input is an error, and without --frames nothing is checked.
        if (o.frames && input.lastFrame - input.firstFrame >= *o.frames) {
            result.error = input.option + " " + input.text + ": frame " + std::to_string(input.lastFrame) +
                           " lies past the run's " + std::to_string(*o.frames) + " frames (--frames)";
            return result;
        }
    }
    return result;
}

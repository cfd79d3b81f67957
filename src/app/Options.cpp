#include "app/Options.h"

#include <charconv>

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}
// "WHAT@FRAME": splits at the last '@'; false when either side is missing or the frame is not 1 or more.
bool SplitAtFrame(const std::string& text, std::string& what, std::string& frames) {
    size_t at = text.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 == text.size()) return false;
    what = text.substr(0, at);
    frames = text.substr(at + 1);
    return true;
}

bool ParseFrame(const std::string& text, int& frame) { return ParseNumber(text, frame, 1, INT32_MAX); }

bool ParseCoordinate(const std::string& text, float& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= -100000 && out <= 100000;
}

bool ParsePress(const std::string& text, ScriptedPress& press) {
    std::string frame;
    return SplitAtFrame(text, press.path, frame) && ParseFrame(frame, press.frame);
}

bool ParseTap(const std::string& text, ScriptedTap& tap) {
    std::string point, frame;
    if (!SplitAtFrame(text, point, frame) || !ParseFrame(frame, tap.frame)) return false;
    size_t comma = point.find(',');
    return comma != std::string::npos && ParseCoordinate(point.substr(0, comma), tap.x) &&
           ParseCoordinate(point.substr(comma + 1), tap.y);
}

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
bool ParseScriptedInput(const std::string& option, const std::string& text, Options& o, std::string& error) {
    if (option == "--press") {
        if (ParsePress(text, o.presses.emplace_back())) return true;
        error = "--press expects PATH@FRAME (a frame from 1), not '" + text + "'";
    } else if (option == "--tap") {
        if (ParseTap(text, o.taps.emplace_back())) return true;
        error = "--tap expects X,Y@FRAME (reference units, a frame from 1), not '" + text + "'";
    } else {
        if (ParseKey(text, o.keys.emplace_back())) return true;
        error = "--key expects NAME@FRAME or NAME@FIRST-LAST (frames from 1), not '" + text + "'";
    }
    return false;
}
}  // namespace

const char* UsageText() {
    return "usage: shuttle-run [--headless] [--data DIR] [--prefs FILE] [--scene NAME|INDEX] [--level N]\n"
           "                   [--frames N] [--fps N] [--log FILE] [--dump FILE] [--screenshot FILE] [--autopilot]\n"
           "                   [--press PATH@FRAME] [--tap X,Y@FRAME] [--key NAME@FRAME[-FRAME]]\n"
           "                   [--network none|carrier|lan] [--api-level N] [--device-model TEXT]\n"
           "                   [--memory-mb N] [--ad-fill 0..1] [--ad-latency-ms N] [--ad-seed N] [--help]\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
                result.error = arg + " expects an integer from " + std::to_string(min) + " to " + std::to_string(max) +
                               ", not '" + text + "'";
                return false;
            }
            return true;
        };
        bool ok = true;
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
        else if (arg == "--autopilot") o.autopilot = true;
        else if (arg == "--press" || arg == "--tap" || arg == "--key") {
            std::string text;
            ok = value(text) && ParseScriptedInput(arg, text, o, result.error);
        }
        else if (arg == "--network") {
            if ((ok = value(o.network)) && o.network != "none" && o.network != "carrier" && o.network != "lan") {
                result.error = "--network expects none, carrier or lan, not '" + o.network + "'";
                ok = false;
            }
        }
        else if (arg == "--api-level") ok = number(o.apiLevel, 1, 1000);
        else if (arg == "--device-model") ok = value(o.deviceModel);
        else if (arg == "--memory-mb") { if ((ok = number(n, 1, INT32_MAX))) o.memoryMb = n; }
        else if (arg == "--ad-fill") ok = number(o.adFill, 0.0, 1.0);
        else if (arg == "--ad-latency-ms") ok = number(o.adLatencyMs, 0, 600000);
        else if (arg == "--ad-seed") ok = number(o.adSeed, 0LL, static_cast<long long>(INT64_MAX));
        else {
            result.error = "unknown option '" + arg + "'";
            ok = false;
        }
        if (!ok) return result;
    }
    return result;
}

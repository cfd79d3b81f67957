#include "app/Options.h"

#include <charconv>

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}
}  // namespace

const char* UsageText() {
    return "usage: shuttle-run [--headless] [--data DIR] [--prefs FILE] [--scene NAME|INDEX] [--level N]\n"
           "                   [--frames N] [--fps N] [--log FILE] [--dump FILE] [--screenshot FILE] [--autopilot]\n"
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

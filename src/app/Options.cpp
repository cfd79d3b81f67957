#include "app/Options.h"

#include <charconv>

namespace {
bool ParseInt(const std::string& text, int& out, int min, int max) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}
}  // namespace

const char* UsageText() {
    return "usage: shuttle-run [--headless] [--data DIR] [--prefs FILE] [--scene NAME|INDEX] [--level N]\n"
           "                   [--frames N] [--fps N] [--log FILE] [--dump FILE] [--help]\n";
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
        auto number = [&](int& out, int min, int max) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseInt(text, out, min, max)) {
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
        else if (arg == "--level") { if ((ok = number(n, INT32_MIN, INT32_MAX))) o.level = n; }
        else if (arg == "--frames") { if ((ok = number(n, 0, INT32_MAX))) o.frames = n; }
        else if (arg == "--fps") ok = number(o.fps, 1, 1000);
        else {
            result.error = "unknown option '" + arg + "'";
            ok = false;
        }
        if (!ok) return result;
    }
    return result;
}

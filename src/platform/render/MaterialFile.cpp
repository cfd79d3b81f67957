/*
 * Turns the bytes of a JSON data file into a new Material named after its path. Broken JSON and
 * malformed colours throw, while a missing key, or a shader that is not a string, leaves the
 * default in place.
 */
#include "platform/render/MaterialFile.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

std::shared_ptr<Material> LoadMaterialFile(const DataFile& file) {
    const std::string& path = file.path;
    // With exceptions off, a syntax error yields a discarded value, so the throw below can name
    // the file.
    auto json = nlohmann::json::parse(file.bytes, nullptr, false, /*ignore_comments=*/true);
    if (json.is_discarded() || !json.is_object()) throw std::runtime_error("'" + path + "' is not a material");
    auto material = std::make_shared<Material>();
    material->name = path;
    auto readColor = [&](const char* key, Color fallback) {
        if (!json.contains(key)) return fallback;
        const auto& color = json[key];
        if (!color.is_array() || color.size() < 3 || color.size() > 4)
            throw std::runtime_error("'" + path + "': " + key + ": expected [r, g, b] or [r, g, b, a]");
        // Alpha starts at 1, so [0.2, 0.4, 0.6] reads as an opaque colour.
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < color.size(); ++i) {
            // A double beyond the float range has no float value: refused like any other bad number.
            if (!color[i].is_number() || !(std::fabs(color[i].get<double>()) <= std::numeric_limits<float>::max()))
                throw std::runtime_error("'" + path + "': " + key + ": expected numbers within the range of a float");
            c[i] = color[i].get<float>();
        }
        return Color{c[0], c[1], c[2], c[3]};
    };
    material->color = readColor("color", Color::White());
    material->emission = readColor("emission", Color::Black());
    if (json.contains("shader") && json["shader"].is_string()) material->shader = json["shader"].get<std::string>();
    // Entries that are not strings are skipped without an error, and repeated keywords merge in
    // the set.
    for (const auto& k : json.value("keywords", nlohmann::json::array()))
        if (k.is_string()) material->EnableKeyword(k.get<std::string>());
    return material;
}

// Small glTF files built in a test: accessors appended to one buffer, then written as a .glb or as
// a .gltf with the buffer embedded as a data: URI. Coordinates are glTF's (right-handed, the
// model's right at -X).
#pragma once

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class GltfFixture {
public:
    nlohmann::json gltf = {{"asset", {{"version", "2.0"}}}};
    std::string bin;

    // An accessor of FLOAT components ("SCALAR", "VEC3", "VEC4"); returns its index.
    int Floats(const std::vector<float>& values, const char* type) {
        int count = static_cast<int>(values.size()) / Width(type);
        return Add(values.data(), values.size() * 4, type, 5126, count);
    }
    int Indices(const std::vector<uint16_t>& indices) {
        return Add(indices.data(), indices.size() * 2, "SCALAR", 5123, static_cast<int>(indices.size()));
    }
    // A mesh of one triangle primitive; returns its index.
    int Mesh(const std::vector<float>& positions, const std::vector<float>& normals, const std::vector<float>& colors,
             const std::vector<uint16_t>& indices) {
        nlohmann::json attributes = {{"POSITION", Floats(positions, "VEC3")}};
        if (!normals.empty()) attributes["NORMAL"] = Floats(normals, "VEC3");
        if (!colors.empty()) attributes["COLOR_0"] = Floats(colors, "VEC4");
        gltf["meshes"].push_back({{"primitives", {{{"attributes", attributes}, {"indices", Indices(indices)}, {"mode", 4}}}}});
        return static_cast<int>(gltf["meshes"].size()) - 1;
    }

    std::string Glb() const {
        std::string json = Json(false);
        while (json.size() % 4) json += ' ';
        std::string data = bin;
        while (data.size() % 4) data += '\0';
        std::string out = "glTF";
        Word(out, 2);
        Word(out, static_cast<uint32_t>(12 + 8 + json.size() + 8 + data.size()));
        Word(out, static_cast<uint32_t>(json.size()));
        out += "JSON";
        out += json;
        Word(out, static_cast<uint32_t>(data.size()));
        out += std::string("BIN\0", 4);
        out += data;
        return out;
    }
    std::string Gltf() const { return Json(true); }

private:
    static int Width(const std::string& type) { return type == "SCALAR" ? 1 : type == "VEC3" ? 3 : 4; }
    int Add(const void* data, size_t bytes, const char* type, int componentType, int count) {
        while (bin.size() % 4) bin += '\0';
        size_t offset = bin.size();
        bin.append(static_cast<const char*>(data), bytes);
        gltf["bufferViews"].push_back({{"buffer", 0}, {"byteOffset", offset}, {"byteLength", bytes}});
        gltf["accessors"].push_back({{"bufferView", gltf["bufferViews"].size() - 1}, {"componentType", componentType},
                                     {"count", count}, {"type", type}});
        return static_cast<int>(gltf["accessors"].size()) - 1;
    }
    std::string Json(bool embed) const {
        nlohmann::json out = gltf;
        if (!out.contains("buffers")) {
            out["buffers"] = nlohmann::json::array({{{"byteLength", bin.size()}}});
            if (embed) out["buffers"][0]["uri"] = "data:application/octet-stream;base64," + Base64(bin);
        }
        return out.dump();
    }
    static void Word(std::string& out, uint32_t v) {
        char b[4];
        std::memcpy(b, &v, 4);
        out.append(b, 4);
    }
    static std::string Base64(const std::string& bytes) {
        static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        std::string out;
        for (size_t i = 0; i < bytes.size(); i += 3) {
            uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
            if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
            if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
            out += digits[(n >> 18) & 63];
            out += digits[(n >> 12) & 63];
            out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
            out += i + 2 < bytes.size() ? digits[n & 63] : '=';
        }
        return out;
    }
};

// A body turned a quarter about Y and moved 2 m to the model's right (glTF -X), carrying one leg;
// both draw the same triangle, whose first corner lies on the model's right (glTF -X) and is red
// with paint mask 0. The clip "walk" swings the leg a quarter about X and back (LINEAR) and steps
// its position once (STEP).
inline GltfFixture WalkingFigure() {
    const float kHalf = std::sqrt(0.5f);
    GltfFixture f;
    float n = 1 / std::sqrt(3.0f);
    int mesh = f.Mesh({-1, 0, 0, 0, 1, 0, 0, 0, 1}, {n, -n, -n, n, -n, -n, n, -n, -n},
                      {1, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 2});
    f.gltf["nodes"] = {
        {{"name", "Body"}, {"mesh", mesh}, {"translation", {-2, 0, 0}}, {"rotation", {0, kHalf, 0, kHalf}}, {"children", {1}}},
        {{"name", "LegL"}, {"mesh", mesh}, {"translation", {0.5, 1, 0}}},
    };
    f.gltf["scenes"] = {{{"nodes", {0}}}};
    f.gltf["scene"] = 0;
    int swingTimes = f.Floats({0, 0.5f, 1}, "SCALAR");
    int swing = f.Floats({0, 0, 0, 1, kHalf, 0, 0, kHalf, 0, 0, 0, 1}, "VEC4");
    int stepTimes = f.Floats({0, 0.5f}, "SCALAR");
    int step = f.Floats({0, 0, 0, 1, 0, 0}, "VEC3");
    f.gltf["animations"] = {{{"name", "walk"},
                             {"samplers", {{{"input", swingTimes}, {"output", swing}, {"interpolation", "LINEAR"}},
                                           {{"input", stepTimes}, {"output", step}, {"interpolation", "STEP"}}}},
                             {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
                                           {{"sampler", 1}, {"target", {{"node", 1}, {"path", "translation"}}}}}}}};
    return f;
}

// A 2 m square facing glTF -Z (toward a game camera behind it on -Z): its half on the model's
// left (glTF +X) white with paint mask 1, its half on the model's right (glTF -X) its own green.
inline GltfFixture HalfPaintedSquare() {
    GltfFixture f;
    std::vector<float> normals;
    for (int i = 0; i < 8; ++i) normals.insert(normals.end(), {0, 0, -1});
    std::vector<float> colors;
    for (int i = 0; i < 4; ++i) colors.insert(colors.end(), {1, 1, 1, 1});
    for (int i = 0; i < 4; ++i) colors.insert(colors.end(), {0.1f, 0.9f, 0.1f, 0});
    int mesh = f.Mesh({0, -1, 0, 0, 1, 0, 1, 1, 0, 1, -1, 0, -1, -1, 0, -1, 1, 0, 0, 1, 0, 0, -1, 0}, normals, colors,
                      {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
    f.gltf["nodes"] = {{{"name", "Square"}, {"mesh", mesh}}};
    return f;
}

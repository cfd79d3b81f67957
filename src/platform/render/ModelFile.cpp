// The one translation unit of tinygltf. Its image support stays out (the project's stb_image is
// Debian's libstb; images are ignored anyway) and so does its file access: a model is read from
// its own bytes only, never by path.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <fstream>  // tinygltf's writer uses it without including it when file access is off
#include <tiny_gltf.h>

#include "platform/render/ModelFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

namespace {
namespace tg = tinygltf;

// No model of the game comes near these; more is refused rather than filling the memory.
constexpr size_t kMaxVertices = 1u << 20;  // in all parts together (a node may reuse a mesh)
// Also bounds the work of ComputeBounds, which walks the vertices of the whole model twice for
// each sampled pose. The rest pose uses one of the 256, so the clips share the other 255.
constexpr size_t kSampledPoses = 256;      // poses the bounding sphere is taken round

// The type each field the game reads must have. tinygltf drops a field of the wrong type without a
// word ("translation": "abc" would leave the node at the origin), so the JSON is checked first.
enum class Kind { Index, Number, String, Boolean, Object, Objects, Indices, IndexMap, Numbers, Numbers3, Numbers4, Numbers16 };
// One line of the schema that CheckFields walks. The name and the inner rules are views into
// constant data, so the tables below are constexpr arrays at namespace scope and an inner table
// has to be defined before the table that refers to it. An empty `inner` means the walk stops at
// this field and its contents go unchecked.
struct FieldRule {
    std::string_view name;
    Kind kind;
    std::span<const FieldRule> inner = {};  // the fields of an Object, or of each of Objects
};
constexpr FieldRule kAssetFields[] = {{"version", Kind::String}, {"minVersion", Kind::String}, {"generator", Kind::String}};
constexpr FieldRule kSceneFields[] = {{"name", Kind::String}, {"nodes", Kind::Indices}};
constexpr FieldRule kNodeFields[] = {{"name", Kind::String},       {"children", Kind::Indices},  {"mesh", Kind::Index},
                                     {"translation", Kind::Numbers3}, {"rotation", Kind::Numbers4}, {"scale", Kind::Numbers3},
                                     {"matrix", Kind::Numbers16}};
// `mode` is an Index, so a negative mode in the file is refused here. ReadMesh still accepts -1 in
// the parsed primitive as meaning triangles.
constexpr FieldRule kPrimitiveFields[] = {{"attributes", Kind::IndexMap}, {"indices", Kind::Index}, {"mode", Kind::Index},
                                          {"material", Kind::Index}};
constexpr FieldRule kMeshFields[] = {{"name", Kind::String}, {"primitives", Kind::Objects, kPrimitiveFields}};
// `sparse` is checked just for being an object. Its contents need no rules because Access refuses
// a sparse accessor as soon as something the game reads refers to it.
constexpr FieldRule kAccessorFields[] = {{"bufferView", Kind::Index}, {"byteOffset", Kind::Index}, {"componentType", Kind::Index},
                                         {"normalized", Kind::Boolean}, {"count", Kind::Index},     {"type", Kind::String},
                                         {"min", Kind::Numbers},        {"max", Kind::Numbers},     {"sparse", Kind::Object}};
constexpr FieldRule kBufferViewFields[] = {{"buffer", Kind::Index}, {"byteOffset", Kind::Index}, {"byteLength", Kind::Index},
                                           {"byteStride", Kind::Index}, {"target", Kind::Index}};
constexpr FieldRule kBufferFields[] = {{"byteLength", Kind::Index}, {"uri", Kind::String}};
constexpr FieldRule kTargetFields[] = {{"node", Kind::Index}, {"path", Kind::String}};
constexpr FieldRule kChannelFields[] = {{"sampler", Kind::Index}, {"target", Kind::Object, kTargetFields}};
constexpr FieldRule kSamplerFields[] = {{"input", Kind::Index}, {"output", Kind::Index}, {"interpolation", Kind::String}};
constexpr FieldRule kAnimationFields[] = {{"name", Kind::String}, {"channels", Kind::Objects, kChannelFields},
                                          {"samplers", Kind::Objects, kSamplerFields}};
// The root of the schema. A field with no rule is passed over without complaint, so extensions and
// materials do not stop a model from loading. A newly read field needs a rule here, or a value of
// the wrong type may vanish silently in the parser. Entries of `images` have no inner rules, which
// is why RefuseOutsideFiles tests the type of their `uri` itself.
constexpr FieldRule kFileFields[] = {
    {"asset", Kind::Object, kAssetFields},         {"scene", Kind::Index},
    {"scenes", Kind::Objects, kSceneFields},       {"nodes", Kind::Objects, kNodeFields},
    {"meshes", Kind::Objects, kMeshFields},        {"accessors", Kind::Objects, kAccessorFields},
    {"bufferViews", Kind::Objects, kBufferViewFields}, {"buffers", Kind::Objects, kBufferFields},
    {"animations", Kind::Objects, kAnimationFields}, {"images", Kind::Objects},
};

// The words fit after "expected" in the message of CheckFields, so a new Kind needs a phrase here
// as well as a case in Fits.
const char* Expected(Kind kind) {
    switch (kind) {
        case Kind::Index: return "a whole number from 0";
        case Kind::Number: return "a number";
        case Kind::String: return "a string";
        case Kind::Boolean: return "true or false";
        case Kind::Object: return "an object";
        case Kind::Objects: return "an array of objects";
        case Kind::Indices: return "an array of whole numbers from 0";
        case Kind::IndexMap: return "an object of whole numbers from 0";
        case Kind::Numbers: return "an array of numbers";
        case Kind::Numbers3: return "an array of 3 numbers";
        case Kind::Numbers4: return "an array of 4 numbers";
        case Kind::Numbers16: return "an array of 16 numbers";
    }
    // Reached just for a value outside the enum, since each Kind returns from the switch.
    return "";
}

// The JSON library keeps whole numbers as signed or unsigned, and both forms are accepted as long
// as the value is not negative. A number written with a fraction or exponent is stored as floating
// point, so 1.0 is not an index.
bool IsIndex(const nlohmann::json& j) {
    return j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0);
}

// Iterating a JSON object yields its values, which lets IndexMap share this with the arrays. An
// empty list passes. `each` is a plain function pointer, so just lambdas without captures can be
// handed in.
bool AllOf(const nlohmann::json& list, bool (*each)(const nlohmann::json&)) {
    for (const auto& item : list)
        if (!each(item)) return false;
    return true;
}

// Tests the shape of one value and nothing beyond it: whether an index points at something that
// exists is left to the code that follows the index, such as Access or ReadNodeTree.
bool Fits(const nlohmann::json& j, Kind kind) {
    auto isNumber = [](const nlohmann::json& item) { return item.is_number(); };
    // The order matters: the size is compared before the items are visited, so an array of a
    // million numbers offered as a translation is turned away at once.
    auto numbers = [&](size_t count) { return j.is_array() && j.size() == count && AllOf(j, isNumber); };
    switch (kind) {
        // IsIndex runs first so that the conversion to unsigned is not applied to a negative
        // number. The upper limit is there because indices are held as int after parsing:
        // 2147483647 passes, 2147483648 is refused rather than wrapping to a negative index.
        case Kind::Index: return IsIndex(j) && j.get<unsigned long long>() <= INT32_MAX;
        case Kind::Number: return j.is_number();
        case Kind::String: return j.is_string();
        case Kind::Boolean: return j.is_boolean();
        case Kind::Object: return j.is_object();
        case Kind::Objects: return j.is_array() && AllOf(j, [](const nlohmann::json& item) { return item.is_object(); });
        case Kind::Indices: return j.is_array() && AllOf(j, [](const nlohmann::json& item) { return Fits(item, Kind::Index); });
        case Kind::IndexMap: return j.is_object() && AllOf(j, [](const nlohmann::json& item) { return Fits(item, Kind::Index); });
        case Kind::Numbers: return j.is_array() && AllOf(j, isNumber);
        case Kind::Numbers3: return numbers(3);
        case Kind::Numbers4: return numbers(4);
        case Kind::Numbers16: return numbers(16);
    }
    return false;
}

// Turns the bytes of one file into one Model and is then finished with. The steps hand their
// results on through the members: Parse fills gltf_, ReadNodeTree fills the two index tables from
// it, and the later steps use those tables to go between the file's node numbers and the model's.
// Refusals leave through Fail as exceptions, so a caller gets a complete model or none.
class ModelReader {
public:
    // Keeps a reference to the file's bytes instead of a copy, so the DataFile has to outlive the
    // reader.
    explicit ModelReader(const DataFile& file) : path_(file.path), bytes_(file.bytes) {}

    // The order of the calls is fixed. The JSON is checked before tinygltf can drop anything from
    // it, the nodes come before the clips because channels are renumbered through gameIndex_, and
    // the parts come after the clips because a mesh is merged or kept apart depending on whether a
    // channel moves it.
    std::shared_ptr<Model> Read() {
        CheckJson();
        Parse();
        auto model = std::make_shared<Model>();
        model->path = path_;
        ReadNodeTree(*model);
        ReadClips(*model);
        BuildParts(*model);
        // Has to precede ComputeBounds, which starts from an inside-out box and needs at least one
        // vertex to give it a meaning.
        if (model->parts.empty()) Fail("has no triangles");
        ComputeBounds(*model);
        Vec3 c = model->boundsCentre;
        // One test covers four numbers: an infinity or NaN in any of them makes the sum
        // non-finite, and opposite infinities add up to NaN. Vertices and node values are finite
        // one by one, but their products along a chain of nodes can still overflow a float.
        if (!std::isfinite(model->boundsRadius + c.x + c.y + c.z)) Fail("reaches beyond any finite size");
        return model;
    }

private:
    // Marked noreturn so that checks can stand at the top of a function and the code after them
    // may rely on what they established.
    [[noreturn]] void Fail(const std::string& problem) const {
        throw std::runtime_error("'" + DataFileError::Printable(path_) + "': " + problem);
    }

    // A binary glTF starts with these four letters. The contents decide, not the extension in the
    // path.
    bool IsBinary() const { return bytes_.size() >= 4 && std::memcmp(bytes_.data(), "glTF", 4) == 0; }

    // The JSON of the file: all of a .gltf, the first chunk of a .glb (tinygltf checks the rest).
    std::string_view Json() const {
        // The view points into bytes_ and lives no longer than they do.
        if (!IsBinary()) return bytes_;
        uint32_t length = 0;
        // 20 bytes are the 12-byte file header plus the 8-byte header of the first chunk. This
        // check also keeps the subtraction of 20 two lines on from wrapping round.
        if (bytes_.size() < 20) Fail("is a truncated glTF binary");
        // The chunk length sits right after the file header and is little-endian, as the host is
        // assumed to be. memcpy avoids a misaligned read.
        std::memcpy(&length, bytes_.data() + 12, 4);
        // Compared by subtraction so that a huge length cannot overflow a sum. In a file of 100
        // bytes a length of 80 ends exactly at the last byte, and 81 is refused.
        if (length > bytes_.size() - 20) Fail("is a truncated glTF binary (its JSON chunk runs past the end)");
        return std::string_view(bytes_).substr(20, length);
    }

    // What tinygltf would let through: fields of the wrong type, a version it does not read, a
    // buffer or image in another file.
    void CheckJson() const {
        // The last argument turns exceptions off: malformed text gives a discarded value, which
        // the next line reports together with JSON that is valid but not an object.
        auto json = nlohmann::json::parse(Json(), nullptr, false);
        if (json.is_discarded() || !json.is_object()) Fail("is not a glTF file (no JSON object)");
        // Goes first because CheckVersion fetches the version as a string without testing its type
        // again; a number there would otherwise raise the JSON library's own exception instead of
        // a message naming the field.
        CheckFields(json, kFileFields, "");
        CheckVersion(json);
        RefuseOutsideFiles(json);
    }

    // Applies the rules to one object and recurses into the nested ones. `at` is the path so far,
    // ending in a dot when it is not empty, so a fault deep in the file reads like
    // "nodes[2].translation: expected an array of 3 numbers, not 'abc'".
    void CheckFields(const nlohmann::json& object, std::span<const FieldRule> rules, const std::string& at) const {
        for (const FieldRule& rule : rules) {
            auto field = object.find(rule.name);
            // A missing field is no error here; the code that needs it decides. A field that is
            // present but null does reach Fits and is refused.
            if (field == object.end()) continue;
            const std::string name = at + std::string(rule.name);
            if (!Fits(*field, rule.kind))
                Fail(name + ": expected " + Expected(rule.kind) + ", not " + Shown(*field));
            if (rule.inner.empty()) continue;
            // Fits has already proved the field to be an object or an array of objects, so both
            // branches can recurse without further tests. Inner rules are attached to just these
            // two kinds.
            if (rule.kind == Kind::Object) {
                CheckFields(*field, rule.inner, name + ".");
            } else {
                for (size_t i = 0; i < field->size(); ++i)
                    CheckFields((*field)[i], rule.inner, name + "[" + std::to_string(i) + "].");
            }
        }
    }

    // "abc" for a short string, else the JSON type ("an array of 2").
    static std::string Shown(const nlohmann::json& j) {
        if (j.is_string()) {
            const std::string& text = j.get_ref<const std::string&>();
            // The limit of 32 bytes keeps an embedded data string, which may run to megabytes, out
            // of the message.
            return text.size() <= 32 ? "'" + DataFileError::Printable(text) + "'" : "a string";
        }
        if (j.is_array()) return "an array of " + std::to_string(j.size());
        if (j.is_number() || j.is_boolean() || j.is_null()) return j.dump();
        // Objects arrive here, since the kinds of value that parsing can otherwise yield are
        // handled above, and "an" suits "object".
        return std::string("an ") + j.type_name();
    }

    // glTF 2.0, or a later 2.x that does not ask for more than 2.0 (minVersion).
    void CheckVersion(const nlohmann::json& json) const {
        auto asset = json.find("asset");
        // Relies on CheckFields having proved that `asset`, if present, is an object.
        if (asset == json.end() || !asset->contains("version")) Fail("asset.version: missing (glTF 2.0 is read)");
        auto isTwo = [](const std::string& version, bool minorToo) {
            // "2." alone is refused by the size test, because the digit loop below would have
            // nothing to object to. "2.10" passes, while "2.0.1" fails on its second dot.
            if (version.rfind("2.", 0) != 0 || version.size() == 2) return false;
            for (size_t i = 2; i < version.size(); ++i)
                if (version[i] < '0' || version[i] > '9') return false;
            return !minorToo || version == "2.0";
        };
        const std::string& version = (*asset)["version"].get_ref<const std::string&>();
        if (!isTwo(version, false))
            Fail("asset.version: '" + DataFileError::Printable(version) + "' is not supported (glTF 2.0 is read)");
        // A file may state version "2.1" and load as long as it has no minVersion or one of
        // exactly "2.0". A minVersion of "2.1" says the file cannot be understood by a 2.0 reader,
        // so it is refused.
        if (auto minimum = asset->find("minVersion"); minimum != asset->end() && !isTwo(minimum->get<std::string>(), true))
            Fail("asset.minVersion: '" + DataFileError::Printable(minimum->get<std::string>()) +
                 "' is not supported (glTF 2.0 is read)");
    }

    void RefuseOutsideFiles(const nlohmann::json& json) const {
        for (const char* kind : {"buffers", "images"}) {
            auto list = json.find(kind);
            if (list == json.end() || !list->is_array()) continue;
            for (size_t i = 0; i < list->size(); ++i) {
                const auto& entry = (*list)[i];
                // A buffer without a `uri` is legitimate: in a .glb its bytes are in the binary
                // chunk.
                if (!entry.is_object() || !entry.contains("uri")) continue;
                const auto& uri = entry["uri"];
                // Data URIs are the one form let through, for images as well even though their
                // pixels go unused. The position compared with 0 means the text must start with
                // "data:", not merely contain it.
                if (!uri.is_string() || uri.get<std::string>().rfind("data:", 0) != 0)
                    Fail(std::string(kind) + "[" + std::to_string(i) + "] points at an outside file (" +
                         (uri.is_string() ? "'" + DataFileError::Printable(uri.get<std::string>()) + "'" : "not a string") +
                         "): a model file may only embed its data");
            }
        }
    }

    // Fills gltf_, which stays alive as long as the reader because the views made by Access point
    // into its buffers.
    void Parse() {
        tg::TinyGLTF loader;
        // Images are ignored: accepted unread.
        loader.SetImageLoader([](tg::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
                                 void*) { return true; },
                              nullptr);
        std::string error, warning;
        bool ok = false;
        // An exception from the parser is turned into the same kind of failure as an error it
        // reports: `ok` stays false and the text becomes the reason given in the message. Warnings
        // are collected because the interface asks for them, and are not passed on.
        try {
            ok = IsBinary() ? loader.LoadBinaryFromMemory(&gltf_, &error, &warning,
                                                          reinterpret_cast<const unsigned char*>(bytes_.data()),
                                                          static_cast<unsigned>(bytes_.size()))
                            : loader.LoadASCIIFromString(&gltf_, &error, &warning, bytes_.data(),
                                                         static_cast<unsigned>(bytes_.size()), "");
        } catch (const std::exception& e) {
            error = e.what();
        }
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        if (!ok) Fail("is not a valid glTF file: " + (error.empty() ? std::string("unreadable") : error));
    }

    // --- accessors ---------------------------------------------------------------------------

    struct View {
        // Points into a buffer of gltf_ and is not owned. It stays null when count is 0, so
        // readers must let the count govern their loops.
        const unsigned char* data = nullptr;
        // The stride is in bytes, from the start of one element to the start of the next.
        size_t count = 0, stride = 0;
        int componentType = 0;
    };

    // Returns 0 for a type the reader does not know, which Access turns into an error before the
    // size is used in any arithmetic.
    static size_t ComponentSize(int type) {
        switch (type) {
            case TINYGLTF_COMPONENT_TYPE_BYTE:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
            case TINYGLTF_COMPONENT_TYPE_SHORT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
            case TINYGLTF_COMPONENT_TYPE_INT:
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
            default: return 0;
        }
    }

    // The accessor's elements, checked to lie inside their buffer view and buffer.
    View Access(int index, const std::string& what, int components) const {
        if (index < 0 || static_cast<size_t>(index) >= gltf_.accessors.size())
            Fail(what + ": no accessor " + std::to_string(index));
        const tg::Accessor& accessor = gltf_.accessors[static_cast<size_t>(index)];
        if (accessor.sparse.isSparse) Fail(what + ": sparse accessors are not supported");
        // Knows 1, 3 and 4 components, the widths its callers ask for; any other number would be
        // taken for VEC4.
        int expectedType = components == 1 ? TINYGLTF_TYPE_SCALAR : components == 3 ? TINYGLTF_TYPE_VEC3 : TINYGLTF_TYPE_VEC4;
        if (accessor.type != expectedType)
            Fail(what + ": expected " + (components == 1 ? std::string("SCALAR") : "VEC" + std::to_string(components)) +
                 " elements");
        size_t componentSize = ComponentSize(accessor.componentType);
        if (componentSize == 0) Fail(what + ": unknown component type " + std::to_string(accessor.componentType));
        View view;
        view.count = accessor.count;
        view.componentType = accessor.componentType;
        // An empty accessor returns before its buffer is looked at. The range check below must not
        // see a count of 0, because count - 1 would wrap to a huge number.
        if (view.count == 0) return view;
        if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= gltf_.bufferViews.size())
            Fail(what + ": has no buffer view");
        const tg::BufferView& bufferView = gltf_.bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (bufferView.buffer < 0 || static_cast<size_t>(bufferView.buffer) >= gltf_.buffers.size())
            Fail(what + ": its buffer view names no buffer");
        const auto& buffer = gltf_.buffers[static_cast<size_t>(bufferView.buffer)].data;
        const uint64_t elementSize = componentSize * static_cast<uint64_t>(components);
        // A stride of 0 means the elements are packed without gaps, so the stride becomes the
        // element size.
        view.stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
        const uint64_t viewEnd = static_cast<uint64_t>(bufferView.byteOffset) + bufferView.byteLength;
        // The last element needs just its own size, not a full stride. Ten VEC3 of FLOAT are 12
        // bytes each; with a stride of 16 they end at start + 16 * 9 + 12 = start + 156, so a view
        // that stops there is accepted although 160 bytes are not available. The offsets and
        // lengths were limited to 31 bits by CheckJson, so the 64-bit sums cannot wrap.
        const uint64_t start = static_cast<uint64_t>(bufferView.byteOffset) + accessor.byteOffset;
        // Counts that could overflow are refused by the first comparison.
        if (view.count > buffer.size() || view.stride < elementSize || viewEnd > buffer.size() ||
            start + view.stride * (view.count - 1) + elementSize > viewEnd)
            Fail(what + ": runs past the end of its buffer");
        view.data = buffer.data() + start;
        return view;
    }

    // Floats, `components` to an element: FLOAT, or with `normalizedBytes` also normalized
    // UNSIGNED_BYTE / UNSIGNED_SHORT (colours). Non-finite numbers are refused.
    std::vector<float> ReadFloats(int index, const std::string& what, int components, bool normalizedBytes = false) const {
        View view = Access(index, what, components);
        bool allowed = view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                       (normalizedBytes && (view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                            view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
        // The type is not held against an empty accessor, which yields an empty list. Callers that
        // cannot do without data have to notice that themselves, as ReadClips does for its times.
        if (view.count > 0 && !allowed) Fail(what + ": expected FLOAT components");
        // The result is packed whatever the stride in the file: component c of element i is at i *
        // components + c.
        std::vector<float> values(view.count * static_cast<size_t>(components));
        for (size_t i = 0; i < view.count; ++i)
            for (int c = 0; c < components; ++c) {
                const unsigned char* p = view.data + i * view.stride;
                float v = 0;
                // Copied with memcpy because nothing guarantees the alignment of the bytes in the
                // buffer. The integer branches divide by the largest value of their type, so a
                // byte of 255 gives 1 and a byte of 51 gives 0.2.
                if (view.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT) std::memcpy(&v, p + c * 4, 4);
                else if (view.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) v = static_cast<float>(p[c]) / 255.0f;
                else {
                    uint16_t s = 0;
                    std::memcpy(&s, p + c * 2, 2);
                    v = static_cast<float>(s) / 65535.0f;
                }
                if (!std::isfinite(v)) Fail(what + ": element " + std::to_string(i) + " is not a finite number");
                values[i * static_cast<size_t>(components) + static_cast<size_t>(c)] = v;
            }
        return values;
    }

    std::vector<uint32_t> ReadIndices(int index, const std::string& what) const {
        View view = Access(index, what, 1);
        // Six indices per permitted vertex, 6291456 in all or 2097152 triangles. Tested before the
        // vector is allocated.
        if (view.count > 6 * kMaxVertices) Fail(what + ": more than " + std::to_string(6 * kMaxVertices) + " indices");
        std::vector<uint32_t> indices(view.count);
        for (size_t i = 0; i < view.count; ++i) {
            const unsigned char* p = view.data + i * view.stride;
            // Widens the three index types to 32 bits. Signed and FLOAT components end in the
            // default case. Whether an index refers to an existing vertex is not known here;
            // ReadMesh checks that against its vertex count.
            switch (view.componentType) {
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: indices[i] = *p; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    uint16_t s = 0;
                    std::memcpy(&s, p, 2);
                    indices[i] = s;
                    break;
                }
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: std::memcpy(&indices[i], p, 4); break;
                default: Fail(what + ": indices must be UNSIGNED_BYTE, UNSIGNED_SHORT or UNSIGNED_INT");
            }
        }
        return indices;
    }

    // --- nodes -------------------------------------------------------------------------------

    static Vec3 GameVector(double x, double y, double z) {
        // The game's frame is the file's with X mirrored. Everything with a direction has to go
        // through this or GameRotation: positions, normals and translations here, rotations there.
        // A scale is the same in both frames, because scaling along the axes and mirroring X can
        // be swapped.
        return {-static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    static Quat GameRotation(double x, double y, double z, double w) {
        // Mirroring X keeps a turn about the X axis and reverses turns about Y and Z, hence the
        // two signs. A quarter turn about Y, (0, 0.707, 0, 0.707), becomes (0, -0.707, 0, 0.707):
        // in the file it takes +Z to +X, in the game +Z to -X, which is the same point mirrored.
        return Quat{static_cast<float>(x), -static_cast<float>(y), -static_cast<float>(z), static_cast<float>(w)}.Normalized();
    }

    template <class Numbers>
    void CheckFinite(const Numbers& numbers, const std::string& what) const {
        // The limit of 1e30 is there because the numbers are doubles here and floats afterwards. A
        // value such as 1e300 is finite as a double but beyond the range of a float.
        for (double v : numbers)
            if (!std::isfinite(v) || std::fabs(v) > 1e30) Fail(what + ": not a finite number");
    }

    // Gives the node's rest pose in the game's frame. A matrix takes precedence and is split into
    // translation, rotation and scale, since a NodePose holds those and clips replace them
    // separately. Without a matrix the three properties are taken one by one.
    NodePose RestOf(const tg::Node& node, const std::string& what) const {
        NodePose pose;
        if (!node.matrix.empty()) {
            if (node.matrix.size() != 16) Fail(what + ": matrix needs 16 numbers");
            CheckFinite(node.matrix, what + ": matrix");
            const auto& m = node.matrix;  // column-major
            Vec3 columns[3];
            for (int c = 0; c < 3; ++c) columns[c] = {static_cast<float>(m[c * 4]), static_cast<float>(m[c * 4 + 1]), static_cast<float>(m[c * 4 + 2])};
            // The length of each column is the scale along that axis, and dividing it out leaves
            // the rotation.
            Vec3 scale{columns[0].Length(), columns[1].Length(), columns[2].Length()};
            // A negative determinant means the matrix mirrors, which no quaternion can express, so
            // the mirroring is put into the X scale. For a matrix that flips Y, with diagonal (1,
            // -1, 1), the scale becomes (-1, 1, 1) and the remaining columns are a half turn about
            // Z; the two together give the flip of Y again.
            if (Dot(Cross(columns[0], columns[1]), columns[2]) < 0) scale.x = -scale.x;
            for (int c = 0; c < 3; ++c) {
                float s = c == 0 ? scale.x : c == 1 ? scale.y : scale.z;
                // A column squashed to nothing has no direction, and dividing by its length would
                // spread NaN through the rotation.
                columns[c] = std::fabs(s) > 1e-12f ? columns[c] / s : Vec3{};
            }
            auto r = [&](int row, int column) { return row == 0 ? columns[column].x : row == 1 ? columns[column].y : columns[column].z; };
            float trace = r(0, 0) + r(1, 1) + r(2, 2);
            Quat q;
            // Four ways to the same quaternion, chosen so that the square root is taken of a
            // number well above zero. The identity has trace 3, so s = 0.25 and w = 1. A half turn
            // about Y has diagonal (-1, 1, -1) and trace -1; the branch for the largest diagonal
            // element, the Y one, gives s = 4 and y = 1, where the first formula would divide by
            // zero.
            if (trace > 0) {
                float s = 0.5f / std::sqrt(trace + 1);
                q = {(r(2, 1) - r(1, 2)) * s, (r(0, 2) - r(2, 0)) * s, (r(1, 0) - r(0, 1)) * s, 0.25f / s};
            } else if (r(0, 0) > r(1, 1) && r(0, 0) > r(2, 2)) {
                // The floor of 1e-12 here and in the two branches below keeps s above zero when
                // rounding or an emptied column makes the sum zero or negative.
                float s = 2 * std::sqrt(std::max(1e-12f, 1 + r(0, 0) - r(1, 1) - r(2, 2)));
                q = {0.25f * s, (r(0, 1) + r(1, 0)) / s, (r(0, 2) + r(2, 0)) / s, (r(2, 1) - r(1, 2)) / s};
            } else if (r(1, 1) > r(2, 2)) {
                float s = 2 * std::sqrt(std::max(1e-12f, 1 + r(1, 1) - r(0, 0) - r(2, 2)));
                q = {(r(0, 1) + r(1, 0)) / s, 0.25f * s, (r(1, 2) + r(2, 1)) / s, (r(0, 2) - r(2, 0)) / s};
            } else {
                float s = 2 * std::sqrt(std::max(1e-12f, 1 + r(2, 2) - r(0, 0) - r(1, 1)));
                q = {(r(0, 2) + r(2, 0)) / s, (r(1, 2) + r(2, 1)) / s, 0.25f * s, (r(1, 0) - r(0, 1)) / s};
            }
            // The rotation was worked out in the file's frame, so it is converted at the end just
            // like the translation. The last column of the matrix holds the translation.
            pose.translation = GameVector(m[12], m[13], m[14]);
            pose.rotation = GameRotation(q.x, q.y, q.z, q.w);
            pose.scale = scale;
            return pose;
        }
        // Returns false for a property the node does not have, which leaves the default of
        // NodePose in place; a property of the wrong length or with unusable numbers fails.
        auto check = [&](const std::vector<double>& v, size_t size, const char* name) {
            if (v.empty()) return false;
            if (v.size() != size) Fail(what + ": " + name + " needs " + std::to_string(size) + " numbers");
            CheckFinite(v, what + ": " + name);
            return true;
        };
        if (check(node.translation, 3, "translation"))
            pose.translation = GameVector(node.translation[0], node.translation[1], node.translation[2]);
        if (check(node.rotation, 4, "rotation"))
            pose.rotation = GameRotation(node.rotation[0], node.rotation[1], node.rotation[2], node.rotation[3]);
        if (check(node.scale, 3, "scale"))
            pose.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]), static_cast<float>(node.scale[2])};
        return pose;
    }

    // The scene's nodes, parents first (depth first, in the file's child order).
    void ReadNodeTree(Model& model) {
        std::vector<int> roots;
        if (!gltf_.scenes.empty()) {
            // Without a stated default the first scene is used.
            size_t scene = gltf_.defaultScene >= 0 ? static_cast<size_t>(gltf_.defaultScene) : 0;
            if (scene >= gltf_.scenes.size()) Fail("the default scene " + std::to_string(scene) + " does not exist");
            roots = gltf_.scenes[scene].nodes;
        } else {
            // A file without scenes shows the trees of nodes that no other node lists as a child.
            // A bad child number is passed over at this point and reported by the walk below.
            std::vector<bool> isChild(gltf_.nodes.size());
            for (const tg::Node& node : gltf_.nodes)
                for (int child : node.children)
                    if (child >= 0 && static_cast<size_t>(child) < isChild.size()) isChild[static_cast<size_t>(child)] = true;
            for (size_t i = 0; i < gltf_.nodes.size(); ++i)
                if (!isChild[i]) roots.push_back(static_cast<int>(i));
        }
        gameIndex_.assign(gltf_.nodes.size(), -1);
        fileIndex_.clear();
        std::vector<std::pair<int, int>> stack;  // (file node, game parent), taken from the back
        // An explicit stack in place of recursion, so a very deep tree in a file cannot exhaust
        // the call stack. Pushing in reverse keeps the file's order. With roots 0 and 2, and node
        // 0 having children 1 and 3, the nodes come off as 0, 1, 3, 2, so file node 2 gets index 3
        // in the model.
        for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.emplace_back(*it, -1);
        while (!stack.empty()) {
            auto [index, parent] = stack.back();
            stack.pop_back();
            if (index < 0 || static_cast<size_t>(index) >= gltf_.nodes.size()) Fail("no node " + std::to_string(index));
            // Catches a node with two parents and also a cycle, which would otherwise keep the
            // loop running for ever.
            if (gameIndex_[static_cast<size_t>(index)] >= 0)
                Fail("node " + std::to_string(index) + " appears twice in the node tree");
            const tg::Node& node = gltf_.nodes[static_cast<size_t>(index)];
            // The parent is taken off the stack and numbered before its children are pushed, so a
            // node's parent index is always smaller than its own. BuildParts depends on this.
            int self = static_cast<int>(model.nodes.size());
            gameIndex_[static_cast<size_t>(index)] = self;
            fileIndex_.push_back(index);
            model.nodes.push_back({node.name, parent, RestOf(node, "node " + std::to_string(index))});
            for (auto child = node.children.rbegin(); child != node.children.rend(); ++child) stack.emplace_back(*child, self);
        }
    }

    // --- animation ---------------------------------------------------------------------------

    void ReadClips(Model& model) {
        // Needs gameIndex_ from ReadNodeTree. A clip is added even when no channel of it survives,
        // so the position of a clip in the model equals its position in the file.
        for (size_t a = 0; a < gltf_.animations.size(); ++a) {
            const tg::Animation& animation = gltf_.animations[a];
            ModelClip clip;
            clip.name = animation.name;
            for (size_t c = 0; c < animation.channels.size(); ++c) {
                const tg::AnimationChannel& source = animation.channels[c];
                std::string what = "animation " + std::to_string(a) + " channel " + std::to_string(c);
                ModelChannel channel;
                if (source.target_path == "translation") channel.target = ModelChannel::Target::Translation;
                else if (source.target_path == "rotation") channel.target = ModelChannel::Target::Rotation;
                else if (source.target_path == "scale") channel.target = ModelChannel::Target::Scale;
                else continue;  // morph weights: nothing to move here
                if (source.target_node < 0 || static_cast<size_t>(source.target_node) >= gltf_.nodes.size())
                    Fail(what + ": no node " + std::to_string(source.target_node));
                channel.node = gameIndex_[static_cast<size_t>(source.target_node)];
                // Skipped before its sampler is read, so such a channel cannot make the file fail
                // through its keys. Channels that remain have a valid model node, which BuildParts
                // uses as an index unchecked.
                if (channel.node < 0) continue;  // a node outside the scene
                if (source.sampler < 0 || static_cast<size_t>(source.sampler) >= animation.samplers.size())
                    Fail(what + ": no sampler " + std::to_string(source.sampler));
                const tg::AnimationSampler& sampler = animation.samplers[static_cast<size_t>(source.sampler)];
                // An empty interpolation counts as LINEAR. Cubic splines are refused, as they
                // store three values for each key and would not match the layout used here.
                if (sampler.interpolation == "STEP") channel.step = true;
                else if (sampler.interpolation != "LINEAR" && !sampler.interpolation.empty())
                    Fail(what + ": interpolation '" + sampler.interpolation + "' (LINEAR or STEP)");
                channel.times = ReadFloats(sampler.input, what + " times", 1);
                if (channel.times.empty()) Fail(what + ": has no keys");
                // Equal neighbouring times are allowed. Because the times do not decrease, the
                // first one alone shows whether any is negative, and the last one is the largest,
                // which the duration below uses.
                for (size_t k = 1; k < channel.times.size(); ++k)
                    if (channel.times[k] < channel.times[k - 1]) Fail(what + ": times go backwards");
                if (channel.times.front() < 0) Fail(what + ": negative time");
                int width = channel.target == ModelChannel::Target::Rotation ? 4 : 3;
                channel.values = ReadFloats(sampler.output, what + " values", width);
                // One value per key: 5 rotation keys need 20 floats, 5 translation keys 15.
                if (channel.values.size() != channel.times.size() * static_cast<size_t>(width))
                    Fail(what + ": " + std::to_string(channel.times.size()) + " times but " +
                         std::to_string(channel.values.size() / static_cast<size_t>(width)) + " values");
                // Brings the keys into the same frame as the rest poses from RestOf. Rotations and
                // translations change; scales stay as they are in the file.
                for (size_t k = 0; k < channel.times.size(); ++k) {
                    float* v = &channel.values[k * static_cast<size_t>(width)];
                    if (channel.target == ModelChannel::Target::Rotation) {
                        Quat q = GameRotation(v[0], v[1], v[2], v[3]);
                        v[0] = q.x, v[1] = q.y, v[2] = q.z, v[3] = q.w;
                    } else if (channel.target == ModelChannel::Target::Translation) {
                        v[0] = -v[0];
                    }
                }
                clip.duration = std::max(clip.duration, channel.times.back());
                clip.channels.push_back(std::move(channel));
            }
            model.clips.push_back(std::move(clip));
        }
    }

    // --- geometry ----------------------------------------------------------------------------

    // All triangle primitives of a mesh in one part (materials are ignored), in the game's frame.
    ModelPart ReadMesh(int meshIndex) const {
        // Returns the mesh in its own node's space, with the node's transform still to be applied.
        // A mesh used by several nodes is read anew for each of them.
        if (meshIndex < 0 || static_cast<size_t>(meshIndex) >= gltf_.meshes.size()) Fail("no mesh " + std::to_string(meshIndex));
        ModelPart part;
        const tg::Mesh& mesh = gltf_.meshes[static_cast<size_t>(meshIndex)];
        for (size_t p = 0; p < mesh.primitives.size(); ++p) {
            const tg::Primitive& primitive = mesh.primitives[p];
            std::string what = "mesh " + std::to_string(meshIndex) + " primitive " + std::to_string(p);
            // Strips, fans, lines and points are refused, since the code below takes the indices
            // three at a time.
            if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1)
                Fail(what + ": mode " + std::to_string(primitive.mode) + " is not triangles (4)");
            auto attribute = [&](const char* name) {
                auto it = primitive.attributes.find(name);
                return it == primitive.attributes.end() ? -1 : it->second;
            };
            if (attribute("POSITION") < 0) Fail(what + ": has no POSITION");
            std::vector<float> positions = ReadFloats(attribute("POSITION"), what + " POSITION", 3);
            size_t count = positions.size() / 3;
            std::vector<float> normals;
            if (attribute("NORMAL") >= 0) normals = ReadFloats(attribute("NORMAL"), what + " NORMAL", 3);
            std::vector<float> colors;
            int colorWidth = 4;
            if (int color = attribute("COLOR_0"); color >= 0) {
                // Colours may have three or four components, so the accessor is looked at before
                // it is read. If its number does not exist the width stays 4 and ReadFloats
                // reports the missing accessor.
                if (gltf_.accessors.size() > static_cast<size_t>(color) &&
                    gltf_.accessors[static_cast<size_t>(color)].type == TINYGLTF_TYPE_VEC3)
                    colorWidth = 3;
                colors = ReadFloats(color, what + " COLOR_0", colorWidth, true);
            }
            if (!normals.empty() && normals.size() != positions.size()) Fail(what + ": NORMAL and POSITION counts differ");
            if (!colors.empty() && colors.size() / static_cast<size_t>(colorWidth) != count)
                Fail(what + ": COLOR_0 and POSITION counts differ");
            std::vector<uint32_t> indices;
            if (primitive.indices >= 0) {
                indices = ReadIndices(primitive.indices, what + " indices");
            } else {
                // Without indices the vertices are used in the order they are stored, three to a
                // triangle.
                indices.resize(count);
                for (size_t i = 0; i < count; ++i) indices[i] = static_cast<uint32_t>(i);
            }
            if (indices.size() % 3 != 0) Fail(what + ": " + std::to_string(indices.size()) + " indices are not whole triangles");
            // Checked here once, so that the normals below and the code that merges parts can use
            // the indices directly.
            for (uint32_t i : indices)
                if (i >= count) Fail(what + ": index " + std::to_string(i) + " is past the last vertex (" + std::to_string(count) + ")");
            if (part.vertices.size() + count > kMaxVertices)
                Fail(what + ": more than " + std::to_string(kMaxVertices) + " vertices");
            // Indices in the file count from the start of their own primitive. If the first
            // primitive brought 4 vertices, index 0 of the second becomes 4 in the joined part.
            auto first = static_cast<uint32_t>(part.vertices.size());
            for (size_t v = 0; v < count; ++v) {
                ModelVertex vertex;
                vertex.position = GameVector(positions[v * 3], positions[v * 3 + 1], positions[v * 3 + 2]);
                if (!normals.empty()) vertex.normal = GameVector(normals[v * 3], normals[v * 3 + 1], normals[v * 3 + 2]).Normalized();
                if (!colors.empty()) {
                    const float* c = &colors[v * static_cast<size_t>(colorWidth)];
                    vertex.color = {c[0], c[1], c[2], colorWidth == 4 ? c[3] : 1.0f};
                }
                part.vertices.push_back(vertex);
            }
            // Reversed order: the mirror of X turned every triangle's winding around.
            size_t firstIndex = part.indices.size();
            // A triangle 0, 1, 2 is stored as 0, 2, 1, with the first corner kept in place.
            for (size_t t = 0; t < indices.size(); t += 3)
                part.indices.insert(part.indices.end(), {first + indices[t], first + indices[t + 2], first + indices[t + 1]});
            // Without normals in the file they are made from the faces. Starting at firstIndex
            // leaves the earlier primitives of the part alone, which may have brought their own.
            if (normals.empty()) {
                for (size_t t = firstIndex; t < part.indices.size(); t += 3) {
                    ModelVertex& a = part.vertices[part.indices[t]];
                    ModelVertex& b = part.vertices[part.indices[t + 1]];
                    ModelVertex& c = part.vertices[part.indices[t + 2]];
                    // Taken from the mirrored positions in the reversed order, so the two changes
                    // cancel and the normal keeps its side. The corners (0,0,0), (1,0,0), (0,1,0)
                    // in the file face +Z; here they are (0,0,0), (0,1,0), (-1,0,0), and the
                    // product is again (0,0,1). Its length is twice the area of the triangle, so
                    // larger faces weigh more in a shared vertex. The sums start from
                    // ModelVertex's default normal, which has to be zero for them to be right.
                    Vec3 face = Cross(b.position - a.position, c.position - a.position);
                    a.normal += face, b.normal += face, c.normal += face;
                }
                for (size_t v = first; v < part.vertices.size(); ++v) part.vertices[v].normal = part.vertices[v].normal.Normalized();
            }
        }
        return part;
    }

    // Moves the part's vertices by `matrix` into the model's space and appends them to `into`.
    static void AppendTransformed(const ModelPart& part, const Mat4& matrix, ModelPart& into) {
        // The part's indices count from 0, so they are shifted by the number of vertices already
        // in `into`.
        auto first = static_cast<uint32_t>(into.vertices.size());
        auto n = matrix.NormalMatrix();
        for (const ModelVertex& v : part.vertices) {
            ModelVertex moved = v;
            moved.position = matrix.TransformPoint(v.position);
            // The nine numbers are read column by column. Scaling changes the length of a normal,
            // hence the normalizing afterwards.
            moved.normal = Vec3{n[0] * v.normal.x + n[3] * v.normal.y + n[6] * v.normal.z,
                                n[1] * v.normal.x + n[4] * v.normal.y + n[7] * v.normal.z,
                                n[2] * v.normal.x + n[5] * v.normal.y + n[8] * v.normal.z}.Normalized();
            into.vertices.push_back(moved);
        }
        // Swapping the last two corners undoes the turn, so triangles under a mirroring node face
        // the same way as the others in the merged part.
        bool mirrored = matrix.Determinant3() < 0;  // a mirroring node turns the winding around
        for (size_t t = 0; t < part.indices.size(); t += 3)
            into.indices.insert(into.indices.end(), {first + part.indices[t], first + part.indices[t + (mirrored ? 2 : 1)],
                                                     first + part.indices[t + (mirrored ? 1 : 2)]});
    }

    // Meshes that no clip moves are transformed to their rest place and merged into one part; a
    // mesh on a moving node becomes a part of its own with its vertices left in node space, to be
    // placed by that node's matrix in each pose.
    void BuildParts(Model& model) const {
        std::vector<bool> moves(model.nodes.size());
        for (const ModelClip& clip : model.clips)
            for (const ModelChannel& channel : clip.channels) moves[static_cast<size_t>(channel.node)] = true;
        // A node also moves when its parent does. One pass is enough because parents come before
        // their children: with a chain 0, 1, 2 and a channel on node 1, the flags end as no, yes,
        // yes.
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (model.nodes[i].parent >= 0 && moves[static_cast<size_t>(model.nodes[i].parent)]) moves[i] = true;
        std::vector<NodePose> rest(model.nodes.size());
        std::vector<Mat4> matrices(model.nodes.size());
        model.RestPose(rest);
        model.NodeMatrices(rest, matrices);
        ModelPart still;
        size_t vertices = 0;
        for (size_t i = 0; i < model.nodes.size(); ++i) {
            int mesh = gltf_.nodes[static_cast<size_t>(fileIndex_[i])].mesh;
            if (mesh < 0) continue;
            ModelPart part = ReadMesh(mesh);
            // A mesh without triangles adds no part, which lets Read recognise a model with
            // nothing to draw by its empty list of parts.
            if (part.indices.empty()) continue;
            if (moves[i]) {
                part.node = static_cast<int>(i);
                model.parts.push_back(std::move(part));
            } else {
                AppendTransformed(part, matrices[i], still);
            }
            vertices += part.vertices.size();
            if (vertices > kMaxVertices) Fail("has more than " + std::to_string(kMaxVertices) + " vertices");
        }
        // The merged part goes to the front, and is left out when each mesh of the model moves.
        if (!still.indices.empty()) model.parts.insert(model.parts.begin(), std::move(still));
    }

    // A sphere round the rest pose and each clip at its keys (the poses between keys stay close):
    // at most kSampledPoses poses in all, so a file with a great many keys still loads quickly.
    static void ComputeBounds(Model& model) {
        std::vector<NodePose> pose(model.nodes.size());
        std::vector<Mat4> matrices(model.nodes.size());
        // An inside-out box: the first vertex visited replaces both corners.
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi = -lo;
        std::vector<Vec3> points;  // of the last pose, kept for the radius
        // Calls `visit` with each vertex in model space for whatever `pose` holds at that moment,
        // so place has to run first. A part with a negative node was merged in its rest place and
        // needs no matrix.
        auto visitPose = [&](auto&& visit) {
            model.NodeMatrices(pose, matrices);
            for (const ModelPart& part : model.parts)
                for (const ModelVertex& v : part.vertices)
                    visit(part.node < 0 ? v.position : matrices[static_cast<size_t>(part.node)].TransformPoint(v.position));
        };
        std::vector<std::pair<int, float>> poses{{-1, 0}};  // (clip, time); -1: at rest
        for (size_t c = 0; c < model.clips.size() && poses.size() < kSampledPoses; ++c) {
            std::vector<float> times;
            for (const ModelChannel& channel : model.clips[c].channels) times.insert(times.end(), channel.times.begin(), channel.times.end());
            std::sort(times.begin(), times.end());
            // Channels of a clip often share their key times, and a pose taken twice would add
            // nothing but cost.
            times.erase(std::unique(times.begin(), times.end()), times.end());
            // The loop condition keeps room at 1 or more, so the division is valid. For a first
            // clip with 1000 distinct times room is 255, step is 1000 / 255 + 1 = 4, and 250 poses
            // are taken. Clips draw on the room in file order.
            size_t room = kSampledPoses - poses.size(), step = times.size() > room ? times.size() / room + 1 : 1;
            for (size_t k = 0; k < times.size(); k += step) poses.emplace_back(static_cast<int>(c), times[k]);
        }
        auto place = [&](const std::pair<int, float>& sample) {
            if (sample.first < 0) model.RestPose(pose);
            else model.Pose(model.clips[static_cast<size_t>(sample.first)], sample.second, pose);
        };
        // The first of two passes over the same poses. The centre has to be known before distances
        // from it can be measured, and working the poses out again saves keeping the points of all
        // of them.
        for (const auto& sample : poses) {
            place(sample);
            visitPose([&](Vec3 p) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            });
        }
        model.boundsCentre = (lo + hi) * 0.5f;
        float radius = 0, footprint = 0;
        for (const auto& sample : poses) {
            place(sample);
            visitPose([&](Vec3 p) {
                Vec3 d = p - model.boundsCentre;
                // Measured to the farthest vertex rather than to a corner of the box, which gives
                // a smaller sphere. For points at 3 on either side in X and 4 on either side in Y
                // the radius is 4, while the corner of the box is 5 away.
                radius = std::max(radius, d.Length());
                // The same distance with the height left out, so it is the radius of an upright
                // cylinder about the centre that holds the sampled poses.
                footprint = std::max(footprint, std::sqrt(d.x * d.x + d.z * d.z));
            });
        }
        model.boundsRadius = radius;
        model.footprintRadius = footprint;
    }

    std::string path_;
    const std::string& bytes_;
    tg::Model gltf_;
    std::vector<int> gameIndex_;  // file node -> index in Model::nodes, -1 outside the scene
    // Has one entry for each of Model::nodes, in the same order. BuildParts uses it to find the
    // mesh of a node, which the model's own node does not record.
    std::vector<int> fileIndex_;  // the reverse
};
}  // namespace

// The reader lives just for this call, so its reference to the file's bytes and the parsed buffers
// end with it and the model keeps copies of what it needs. Throws std::runtime_error naming the
// file when the model cannot be used.
std::shared_ptr<Model> LoadModelFile(const DataFile& file) {
    return ModelReader(file).Read();
}

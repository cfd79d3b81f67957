// Material files: what they give and what they refuse, naming the file.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/render/MaterialFile.h"

namespace {

// Loads one good material and a table of bad ones through LoadMaterialFile, comparing the whole
// message of each refusal. A three-number color gets alpha 1.
TEST(MaterialFile, ReadsColoursAndRefusesWhatIsNoMaterialNamingTheFile) {
    auto material = LoadMaterialFile({"materials/m.json", R"({"color": [1, 0.5, 0], "emission": [0, 0, 1, 1]})"});
    EXPECT_EQ(material->color, (Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(material->emission, (Color{0, 0, 1, 1}));

    // 1e300 parses as a double and fails only against a float's range; 1e400 overflows the double
    // too, so parsing itself fails and the message names no field.
    const struct {
        const char* bytes;
        const char* error;
    } bad[] = {
        {"not json", "'materials/m.json' is not a material"},
        {R"({"color": [1, 2]})", "'materials/m.json': color: expected [r, g, b] or [r, g, b, a]"},
        {R"({"color": [1, "red", 0]})", "'materials/m.json': color: expected numbers within the range of a float"},
        {R"({"emission": [1e300, 0, 0]})", "'materials/m.json': emission: expected numbers within the range of a float"},
        {R"({"color": [1e400, 0, 0]})", "'materials/m.json' is not a material"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.bytes);
        try {
            LoadMaterialFile({"materials/m.json", c.bytes});
            // ADD_FAILURE records the failure without throwing, so the rows after it still run.
            ADD_FAILURE() << "read as a material";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

}  // namespace

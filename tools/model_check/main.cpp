// model_check FILE...: reads each model file with the engine's model reader and checks it
// (ModelCheck.h). Prints one JSON line a file, {"path", "vertices", "triangles", "nodes", "clips",
// "min", "max"} or {"path", "error"}; exits 1 when any file fails, 2 without files.
// tools/make_models.py and tools/town_layout.py run it on the models they write.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "ModelCheck.h"
#include "platform/data/DataFiles.h"
#include "platform/render/ModelFile.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: model_check FILE...\n");
        return 2;
    }
    int failures = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path(argv[i]);
        nlohmann::json line = {{"path", argv[i]}};
        try {
            DesktopDataFiles folder(path.has_parent_path() ? path.parent_path().string() : ".");
            ModelReport report = CheckModel(*LoadModelFile(folder.Read(path.filename().string())));
            line["vertices"] = report.vertices;
            line["triangles"] = report.triangles;
            line["nodes"] = report.nodes;
            line["clips"] = report.clips;
            line["min"] = {report.min.x, report.min.y, report.min.z};
            line["max"] = {report.max.x, report.max.y, report.max.z};
        } catch (const std::exception& e) {
            line["error"] = e.what();
            ++failures;
        }
        std::cout << line.dump() << '\n';
    }
    return failures ? 1 : 0;
}

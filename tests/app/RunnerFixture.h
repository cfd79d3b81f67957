// shuttle-run started as a child process, as people and outside checks start it: headless, on a
// preferences file of its own in a fresh folder, its output kept.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

struct RunnerTest : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sr-runner-" + std::to_string(::getpid()));
    RunnerTest() { std::filesystem::create_directories(dir); }
    ~RunnerTest() override { std::filesystem::remove_all(dir); }

    int Run(const std::string& args) { return RunWithPrefs((dir / "prefs.sqlite").string(), args); }
    // With `fullDisk`, every write to a file fails as on a full disk (a file size limit of 0);
    // the output goes through a pipe, which the limit does not stop.
    int RunWithPrefs(const std::string& prefs, const std::string& args, bool fullDisk = false) {
        const std::string game = std::string(SR_EMULATOR) + " " + SR_RUNNER + " --headless --prefs " + prefs + " " + args;
        const std::string command =
            "{ (" + std::string(fullDisk ? "trap '' XFSZ; ulimit -f 0; " : "") + "exec " + game + "); echo $? >" +
            (dir / "rc.txt").string() + "; } 2>&1 | cat >" + (dir / "out.txt").string();
        int status = std::system(command.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
        std::ifstream rc(dir / "rc.txt");
        int code = -1;
        rc >> code;
        return code;
    }
    std::string Output() { return Read(dir / "out.txt"); }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The run's --dump snapshot, with "byPath": the objects by their path; an empty object when
    // the run failed.
    nlohmann::json DumpOf(const std::string& args) {
        const std::filesystem::path file = dir / "dump.json";
        std::filesystem::remove(file);
        EXPECT_EQ(Run(args + " --dump " + file.string()), 0) << args << "\n" << Output();
        std::ifstream in(file);
        if (!in) return nlohmann::json::object();
        nlohmann::json dump = nlohmann::json::parse(in);
        std::map<std::string, nlohmann::json> byPath;
        for (auto& o : dump["objects"]) byPath[o["path"]] = o;
        dump["byPath"] = byPath;
        return dump;
    }
};

// The one way the game reads its data files (scene data, roster, prefabs, resources, materials,
// textures, sounds, fonts, models). Paths are relative to the data folder, '/'-separated, and
// may not leave it. On the desktop the folder is a directory (DesktopDataFiles); on a phone it
// lives inside the app package, where a backend built on SDL_RWFromFile/SDL_RWsize/SDL_RWread
// implements the same Read.
//
// How to use it: register an asset kind with Assets::RegisterKind, whose loader gets the file's
// bytes (DataFile), or call assets.files().Read("models/van.glb") for a file a loader needs
// besides its own. Never open a data file with std::ifstream, fopen or a library's by-path loader.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

// A data file that cannot be read; what() is "'<path>': <why>" (no folder: the path is the name),
// with control bytes of the path shown as \xNN.
class DataFileError : public std::runtime_error {
public:
    DataFileError(std::string_view path, std::string_view problem)
        : std::runtime_error("'" + Printable(path) + "': " + std::string(problem)), problem_(problem) {}
    static std::string Printable(std::string_view path);
    // Why, without the path: "no such file", "is not a regular file", ...
    const std::string& problem() const { return problem_; }

private:
    std::string problem_;
};

// A file's bytes with the path it was read from.
struct DataFile {
    std::string path;
    std::string bytes;
};

class DataFiles {
public:
    // The largest data file of the game is under 1 MiB (the font); anything over this is refused
    // unread. A scene file of this size (118,000 plain objects) peaks at about 116 MiB of resident
    // memory while it is read and built (bench/data).
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    virtual ~DataFiles() = default;

    // The bytes of a regular file under the data folder. Throws DataFileError when the path is
    // not inside the folder (by its text, or by where its symbolic links lead), the file is
    // missing, is not a regular file (a folder, FIFO, device), is larger than kMaxFileBytes or
    // cannot be read. Safe to call from any thread.
    virtual DataFile Read(std::string_view path) const = 0;

    // Throws DataFileError unless `path` is relative, non-empty and stays inside the data folder
    // (no "..", "." or empty components, no backslashes or NUL bytes).
    static void CheckPath(std::string_view path);
};

// The data folder as a directory of the file system.
class DesktopDataFiles final : public DataFiles {
public:
    explicit DesktopDataFiles(std::string folder) : folder_(std::move(folder)) {}
    DataFile Read(std::string_view path) const override;
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
};

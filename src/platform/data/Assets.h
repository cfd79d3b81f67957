// Assets named by path in scene data (sounds, pictures, materials, fonts), loaded once and shared.
// Each asset type registers how it is made from its file's bytes; every file is read through
// DataFiles, whose folder is the root of every path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

#include "platform/data/DataFiles.h"

class Assets {
public:
    explicit Assets(std::shared_ptr<const DataFiles> files) : files_(std::move(files)) {}

    // `load` gets the file's path and bytes; it throws std::runtime_error when they are not such an asset.
    template <class T>
    void RegisterKind(std::function<std::shared_ptr<T>(const DataFile& file)> load) {
        loaders_[typeid(T)] = [load](const DataFile& file) -> std::shared_ptr<void> { return load(file); };
    }
    // Throws std::runtime_error (DataFileError when the file cannot be read) naming the path.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }
    const DataFiles& files() const { return *files_; }

private:
    std::shared_ptr<void> LoadAny(std::type_index kind, const std::string& path);

    std::shared_ptr<const DataFiles> files_;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const DataFile&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::mutex mutex_;
};

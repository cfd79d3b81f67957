// Assets named by path in scene data (sounds, pictures, fonts), loaded once and shared.
// Each asset type registers how it is loaded; the data folder is the root of every path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>

class Assets {
public:
    explicit Assets(std::string dataDir) : dataDir_(std::move(dataDir)) {}

    // `load` gets the full file path and the asset path; it throws std::runtime_error on failure.
    template <class T>
    void RegisterKind(std::function<std::shared_ptr<T>(const std::string& file, const std::string& path)> load) {
        loaders_[typeid(T)] = [load](const std::string& file, const std::string& path) -> std::shared_ptr<void> {
            return load(file, path);
        };
    }
    // Throws std::runtime_error when the file is missing, unreadable or the kind is unknown.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAny(typeid(T), path));
    }
    const std::string& dataDir() const { return dataDir_; }

private:
    std::shared_ptr<void> LoadAny(std::type_index kind, const std::string& path);

    std::string dataDir_;
    std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&, const std::string&)>> loaders_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::mutex mutex_;
};

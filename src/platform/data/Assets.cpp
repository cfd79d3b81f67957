#include "platform/data/Assets.h"

#include <filesystem>
#include <stdexcept>

std::shared_ptr<void> Assets::LoadAny(std::type_index kind, const std::string& path) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(kind, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) throw std::runtime_error("no loader for assets like '" + path + "'");
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/')
        throw std::runtime_error("'" + path + "' is not a path inside the data folder");
    std::string file = dataDir_ + "/" + path;
    if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("no file '" + path + "'");
    auto asset = loader->second(file, path);
    cache_[key] = asset;
    return asset;
}

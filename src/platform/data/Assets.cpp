/*
 * Loads an asset on first request and afterwards shares the cached one, keyed by type and path.
 */
#include "platform/data/Assets.h"

#include <stdexcept>

std::shared_ptr<void> Assets::LoadAny(std::type_index kind, const std::string& path) {
    // Held during the loader call too, so a loader must not call Load on the same Assets.
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(kind, path);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    auto loader = loaders_.find(kind);
    if (loader == loaders_.end()) throw std::runtime_error("no loader for assets like '" + path + "'");
    auto asset = loader->second(files_->Read(path));
    cache_[key] = asset;
    return asset;
}

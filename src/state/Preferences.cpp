/*
 * Forwards each call to the store of whichever engine is current at that moment, holding no
 * pointer between calls. Without an engine or store an error is logged, reads give 0 or false, and
 * writes are dropped.
 */
#include "state/Preferences.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferencesStore.h"

namespace {
PreferencesStore* Store() {
    Engine* engine = Engine::Current();
    PreferencesStore* store = engine ? engine->service<PreferencesStore>() : nullptr;
    if (!store) Log::Error("No preferences store: the value is not kept");
    return store;
}
}  // namespace

int Preferences::GetInt(std::string_view key) {
    PreferencesStore* store = Store();
    // A missing store and an absent key both read as 0; HasKey tells an absent key from a stored
    // 0.
    return store ? store->GetInt(key) : 0;
}

void Preferences::SetInt(std::string_view key, int value) {
    if (PreferencesStore* store = Store()) store->SetInt(key, value);
}

void Preferences::SetInts(std::span<const PreferenceValue> values) {
    if (PreferencesStore* store = Store()) store->SetInts(values);
}

bool Preferences::HasKey(std::string_view key) {
    PreferencesStore* store = Store();
    return store && store->HasKey(key);
}

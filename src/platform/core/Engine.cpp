/*
 * Drives the game frame by frame: it advances the clock, runs the callback passes over cached
 * component lists, resumes timed sequences, then destroys what was queued and performs a requested
 * scene load. Destroy and RequestLoad only record what is wanted, and EndOfFrame carries it out,
 * so passes can hold raw component pointers. Whatever adds, moves or frees components must call
 * MarkDirty, which makes the next pass rebuild its lists. Scenes and templates are built in a
 * separate staging scene and join the running game only once complete.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <atomic>

#include "platform/core/Log.h"

namespace {
Engine* g_current = nullptr;
}

// Engines nest: the one that was current is remembered here and made current again by the
// destructor, so they must be destroyed in reverse order of construction.
Engine::Engine() : active_(std::make_unique<Scene>("Untitled")), previous_(g_current) {
    g_current = this;
    // Room for what a busy frame queues, so destroying and starting things does not allocate.
    destroyQueue_.reserve(256);
    pendingStart_.reserve(256);
    startSnapshot_.reserve(256);
    persistent_.running_ = true;
    active_->running_ = true;
}

Engine::~Engine() {
    // Objects go first, while g_current still points here, because their last callbacks reach the
    // engine through Current().
    UnloadAll();
    sequences_.clear();
    g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

size_t Engine::NextServiceId() {
    // A type takes its number the first time its ServiceId is used, which lets services_ be a
    // plain vector indexed by it.
    static std::atomic<size_t> next{0};
    return next++;
}

void Engine::LogCallbackError(Component& component, const char* callback, const char* what) noexcept {
    // Building the message can itself throw, and in a noexcept function that would end the
    // process.
    try {
        std::string object = component.sceneObject_ ? component.sceneObject_->name() : std::string("?");
        Log::Error(std::string(component.typeName_) + " on '" + object + "' threw in " + callback + ": " + what);
    } catch (...) {
    }
}

void Engine::RemoveHook(FrameHook& hook) { hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), &hook), hooks_.end()); }

// ---- the frame ----

void Engine::RunFrame(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    time_.frameCount++;
    time_.realDeltaTime = realDelta;
    time_.realTime += realDelta;
    // The clamp keeps a long stall from becoming one huge game step, while realTime still receives
    // the full delta.
    time_.deltaTime = std::min(realDelta, Time::kMaximumDeltaTime) * time_.timeScale;
    time_.time += time_.deltaTime;

    for (FrameHook* hook : hooks_) hook->OnFrameStart();
    RunStartPass();

    stepAccumulator_ += time_.deltaTime;
    int steps = 0;
    const float frameDelta = time_.deltaTime;
    // With a step of 0.02, a game delta of 0.05 runs two steps and carries about 0.01 into the
    // next frame. The small tolerance lets a sum that rounding left just short of a step still
    // count as one.
    while (stepAccumulator_ + 1e-7 >= Time::kPhysicsStep && steps < kMaxStepsPerFrame) {
        stepAccumulator_ -= Time::kPhysicsStep;
        ++steps;
        time_.inFixedStep = true;
        // Code called during a step reads the step length as deltaTime; the frame's own value is
        // put back before OnFrame.
        time_.deltaTime = Time::kPhysicsStep;
        RunPass(fixedList_, "OnPhysicsStep", &Component::OnPhysicsStep);
        for (FrameHook* hook : hooks_) hook->OnFixedStep(Time::kPhysicsStep);
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
    }
    if (steps == kMaxStepsPerFrame) stepAccumulator_ = 0;  // too far behind: drop the backlog

    RunPass(updateList_, "OnFrame", &Component::OnFrame);
    ResumeSequences();
    RunPass(lateList_, "OnLateFrame", &Component::OnLateFrame);
    for (FrameHook* hook : hooks_) hook->OnRender();
    for (FrameHook* hook : hooks_) hook->OnGuiBegin();
    RunPass(guiList_, "OnGuiPass", &Component::OnGuiPass);
    for (FrameHook* hook : hooks_) hook->OnGuiEnd();
    EndOfFrame();
}

void Engine::RebuildLists() {
    listsDirty_ = false;
    updateList_.clear();
    lateList_.clear();
    fixedList_.clear();
    guiList_.clear();
    // Disabled components are collected too, because RunPass tests live_ at the moment of the
    // call. Enabling or disabling one therefore needs no rebuild.
    auto collect = [&](SceneObject& object) {
        for (auto& c : object.components_) {
            if (c->callbackMask_ & kCallsFrame) updateList_.push_back(c.get());
            if (c->callbackMask_ & kCallsLateFrame) lateList_.push_back(c.get());
            if (c->callbackMask_ & kCallsPhysicsStep) fixedList_.push_back(c.get());
            if (c->callbackMask_ & kCallsGuiPass) guiList_.push_back(c.get());
        }
    };
    persistent_.ForEachObject(collect);
    active_->ForEachObject(collect);
}

void Engine::RunStartPass() {
    // Swapping lets both vectors keep their reserved capacity, and whatever OnFirstFrame queues
    // goes into pendingStart_ while the loop reads the other.
    startSnapshot_.swap(pendingStart_);
    pendingStart_.clear();
    for (ObjectHandle handle : startSnapshot_) {
        auto* c = static_cast<Component*>(Object::Resolve(handle));
        // A component disabled since it was queued is dropped here; Activate queues it again when
        // it is next enabled. The started_ test catches one queued twice.
        if (!c || c->started_ || !c->activeAndEnabled()) continue;
        // Set before the hook, so a component whose OnFirstFrame throws still takes part in later
        // passes.
        c->started_ = true;
        c->RefreshLive();
        Guarded(*c, "OnFirstFrame", [&] { c->OnFirstFrame(); });
    }
    startSnapshot_.clear();
}

void Engine::RunPass(std::vector<Component*>& list, const char* callback, void (Component::*method)()) {
    if (listsDirty_) RebuildLists();
    // Objects are destroyed only at the end of the frame, so the pointers stay valid for the pass;
    // the list may be rebuilt by a later pass, never during this one.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c->live_) Guarded(*c, callback, [&] { (c->*method)(); });
    }
}

// ---- sequences ----

void Engine::StartSequence(Component& owner, Sequence sequence) {
    Sequence::Handle root = sequence.Release();
    if (!root) return;
    sequences_.push_back(std::make_unique<SequenceRunner>(owner, root));
    // The runner is listed before it first runs, so a sequence that stops its component's
    // sequences can find it. Held by unique_ptr, it keeps its address when a nested start grows
    // the vector.
    sequences_.back()->Resume();
}

void Engine::StopSequences(Component& owner) {
    ObjectHandle handle = owner.handle();
    // Stopped runners stay in the vector until ResumeSequences or SwitchTo erases them, so a
    // resumed sequence may call this without shifting the indexes of the loop above it.
    for (auto& runner : sequences_)
        if (!runner->finished() && runner->owner() && runner->owner()->handle() == handle) runner->Stop();
}

void Engine::ResumeSequences() {
    // The size is fixed up front: a sequence started by a resumed one has already run to its first
    // wait and is next looked at in the following frame.
    for (size_t i = 0, n = sequences_.size(); i < n; ++i) {
        SequenceRunner& runner = *sequences_[i];
        if (runner.ReadyToResume(time_.time, time_.realTime, time_.frameCount)) runner.Resume();
    }
    std::erase_if(sequences_, [](const auto& runner) { return runner->finished(); });
}

// ---- objects ----

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    // A child joins its parent's scene, so one created under a kept object is kept as well.
    return parent ? parent->sceneObject().scene()->CreateObject(std::move(name), parent)
                  : active_->CreateObject(std::move(name));
}

SceneObject* Engine::Spawn(std::string_view resourceName) {
    if (!source_) {
        Log::Error("Cannot spawn '" + std::string(resourceName) + "': no scene data");
        ++failedLoads_;
        return nullptr;
    }
    Scene staging("resource");
    SceneObject* root = nullptr;
    try {
        root = &source_->BuildResource(resourceName, staging);
    } catch (const std::exception& e) {
        Log::Error("Cannot spawn '" + std::string(resourceName) + "': " + e.what());
        // Hooks are told before staging goes out of scope with whatever was built so far.
        for (FrameHook* hook : hooks_) hook->OnSceneUnloading(staging);
        ++failedLoads_;  // the game's own template: bad data like a scene that cannot be loaded
        return nullptr;
    }
    // Adoption comes first, since the object can become active only as part of a running scene.
    active_->Adopt(*root, staging);
    root->RefreshActive();
    return root;
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroyPending_) return;
    object.destroyPending_ = true;
    // A handle is queued, not a pointer, because the object may be freed before its turn, for
    // instance together with its parent.
    destroyQueue_.push_back(object.handle());
}

void Engine::Destroy(Component& component) {
    if (component.destroyPending_) return;
    component.destroyPending_ = true;
    destroyQueue_.push_back(component.handle());
}

void Engine::KeepAcrossLoads(SceneObject& object) {
    SceneObject* root = &object;
    while (root->transform().parent()) root = &root->transform().parent()->sceneObject();
    if (root->scene() == &persistent_ || !root->scene()) return;
    persistent_.Adopt(*root, *root->scene());
}

SceneObject* Engine::FindByTag(std::string_view tag) const {
    SceneObject* found = active_->FindByTag(tag);
    return found ? found : persistent_.FindByTag(tag);
}

void Engine::RunDestroyCallbacks(SceneObject& object) {
    // With the flag cleared first, Activate and StartSequence refuse while the destroy callbacks
    // run.
    object.activeInTree_ = false;
    for (size_t i = 0; i < object.components_.size(); ++i) object.components_[i]->Finish();
    for (size_t i = 0; i < object.transform().children().size(); ++i)
        RunDestroyCallbacks(object.transform().children()[i]->sceneObject());
}

void Engine::DestroyNow(SceneObject& object) {
    RunDestroyCallbacks(object);
    // The pass lists hold raw pointers, so without this the next pass would call into freed
    // components.
    MarkDirty();
    object.scene()->Free(object);
}

void Engine::DestroyNow(Component& component) {
    SceneObject& owner = *component.sceneObject_;
    component.Finish();
    MarkDirty();
    std::erase_if(owner.components_, [&](const auto& c) { return c.get() == &component; });
}

void Engine::EndOfFrame() {
    // Destroy callbacks may destroy more; those go in the same round.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* target = Object::Resolve(destroyQueue_[i]);
        // A handle that resolves to null fails both casts and is skipped, which covers a component
        // queued along with its object.
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            DestroyNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyNow(*component);
        }
    }
    destroyQueue_.clear();

    if (!loadRequested()) return;
    std::string name = requestedScene_;
    if (requestedIndex_ >= 0) {
        name = source_ ? source_->NameAtBuildIndex(requestedIndex_) : std::string();
        if (name.empty()) {
            Log::Error("No scene has build index " + std::to_string(requestedIndex_));
            ++failedLoads_;
        }
    }
    // Cleared before loading, so a request made by a callback during the load survives until the
    // end of the next frame.
    requestedScene_.clear();
    requestedIndex_ = -1;
    if (!name.empty()) LoadSceneNow(name);
}

// ---- scenes ----

void Engine::RequestLoad(std::string name) {
    // Each overload resets the other's field, so the latest request wins, and an empty name
    // cancels a pending one.
    requestedScene_ = std::move(name);
    requestedIndex_ = -1;
}

void Engine::RequestLoad(int buildIndex) {
    requestedIndex_ = buildIndex;
    requestedScene_.clear();
}

bool Engine::LoadSceneNow(std::string_view name) {
    if (!source_) {
        Log::Error("Cannot load scene '" + std::string(name) + "': no scene data");
        ++failedLoads_;
        return false;
    }
    auto staging = std::make_unique<Scene>(std::string(name), source_->BuildIndexOf(name));
    try {
        source_->BuildScene(name, *staging);
    } catch (const std::exception& e) {
        Log::Error("Cannot load scene '" + std::string(name) + "': " + e.what());
        for (FrameHook* hook : hooks_) hook->OnSceneUnloading(*staging);
        ++failedLoads_;
        return false;
    }
    SwitchTo(std::move(staging));
    return true;
}

void Engine::UnloadAll() {
    Unload(*active_);
    Unload(persistent_);
}

void Engine::Unload(Scene& scene) {
    // Callbacks run for the entire scene before anything is freed, so OnDestroyed can still reach
    // the scene's other objects.
    for (size_t i = 0; i < scene.roots_.size(); ++i) RunDestroyCallbacks(*scene.roots_[i]);
    for (FrameHook* hook : hooks_) hook->OnSceneUnloading(scene);
    scene.FreeAll();
    MarkDirty();
}

void Engine::SwitchTo(std::unique_ptr<Scene> next) {
    Unload(*active_);
    // Unloading stopped the old scene's sequences; those of kept objects are not finished and
    // carry on.
    std::erase_if(sequences_, [](const auto& runner) { return runner->finished(); });
    active_ = std::move(next);
    ActivateScene(*active_);
}

void Engine::ActivateScene(Scene& scene) {
    // Must precede RefreshActive, because a root counts as active only in a running scene.
    scene.running_ = true;
    MarkDirty();
    // A copy: a root's OnCreate may move it to the kept objects (KeepAcrossLoads).
    std::vector<SceneObject*> roots = scene.roots_;
    for (SceneObject* root : roots) root->RefreshActive();
}

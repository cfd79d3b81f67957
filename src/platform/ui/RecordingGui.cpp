/*
 * Stands in for a drawing backend by appending each call to a list and answering buttons from a
 * simulated click. OnGuiBegin starts a fresh list and arms the waiting click, which the button
 * calls of that pass then compete for in drawing order.
 */
#include "platform/ui/RecordingGui.h"

// Keeps a reference to the engine and uses it again in the destructor, so the engine must outlive
// this object.
RecordingGui::RecordingGui(Engine& engine) : engine_(engine) {
    engine.AddHook(*this);
    engine.SetService<ImmediateGui>(this);
}

RecordingGui::~RecordingGui() {
    engine_.RemoveHook(*this);
    // Clears the service only if it is still this object, so a GUI installed later stays in place.
    if (engine_.service<ImmediateGui>() == this) engine_.SetService<ImmediateGui>(nullptr);
}

std::vector<RecordingGui::Draw> RecordingGui::DrawsOf(Kind kind) const {
    std::vector<Draw> found;
    for (const Draw& d : draws_)
        if (d.kind == kind) found.push_back(d);
    return found;
}

void RecordingGui::OnGuiBegin() {
    ImmediateGui::OnGuiBegin();
    draws_.clear();
    // A click lives for one pass: if no button took the previous one, it is overwritten here.
    // ClickAt called during a pass waits for the next.
    click_ = nextClick_;
    nextClick_.reset();
}

void RecordingGui::DrawBox(const Rect& screen, std::string_view text, const GuiStyle* style) {
    // The text is copied, but style and texture are kept as bare pointers, so they must still
    // exist when a test follows them.
    draws_.push_back({Kind::Box, screen, std::string(text), nullptr, style, {}});
}

void RecordingGui::DrawTextureAt(const Rect& screen, const Texture& texture) {
    draws_.push_back({Kind::Texture, screen, {}, &texture, nullptr, {}});
}

bool RecordingGui::DrawButton(const Rect& screen, std::string_view text, const GuiStyle* style) {
    draws_.push_back({Kind::Button, screen, std::string(text), nullptr, style, {}});
    // The right and bottom edges are outside: a button at x 100 with width 200 takes a click at
    // 299 but not at 300.
    if (!click_ || !screen.Contains(click_->x, click_->y)) return false;
    click_.reset();  // one click presses one button
    return true;
}

void RecordingGui::DrawLabel(const Rect& screen, std::string_view text, const GuiStyle* style) {
    draws_.push_back({Kind::Label, screen, std::string(text), nullptr, style, {}});
}

void RecordingGui::DrawFill(const Rect& screen, Color color) { draws_.push_back({Kind::Fill, screen, {}, nullptr, nullptr, color}); }

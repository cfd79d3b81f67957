/*
 * Passes each message straight to the registered sinks, on the caller's thread and in the order
 * they were added. One mutex guards the list and the id counter and stays held while sinks run, so
 * messages from several threads never interleave. LogCapture is such a sink: it registers in its
 * constructor, copies lines under its own mutex and unregisters in its destructor.
 */
#include "platform/core/Log.h"

#include <algorithm>

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
// Built on first call, so logging already works while other translation units initialise their
// statics.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    // A sink must not call Write, AddSink or RemoveSink: this thread already holds the mutex,
    // which is not recursive.
    for (auto& entry : Sinks()) entry.sink(level, message);
}

int Log::AddSink(Sink sink) {
    std::lock_guard lock(SinkMutex());
    int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(SinkMutex());
    auto& sinks = Sinks();
    // An unknown id removes nothing. Since Write holds the same mutex, no call into the sink is
    // still running once this returns; LogCapture needs that, as its sink captures `this`.
    sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
                sinks.end());
}

LogCapture::LogCapture() {
    sinkId_ = Log::AddSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(mutex_);
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<LogCapture::Line> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
        return l.level == level && l.text.find(text) != std::string::npos;
    });
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

int LogCapture::CountAt(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

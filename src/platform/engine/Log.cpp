/*
 * Sends each log line to the sinks held in one shared map, or to stderr when that map is empty.
 * Info, Warning and Error all pass through Write, and LogCapture is a sink that stays registered
 * from its constructor to its destructor.
 */
#include "platform/engine/Log.h"

#include <cstdio>
#include <map>

namespace th {
namespace {
std::map<int, Log::Sink>& Sinks() {
    static std::map<int, Log::Sink> sinks;
    return sinks;
}
// Ids count up from 1 and are not handed out again after a removal, so an old id does not remove a
// newer sink.
int g_nextSink = 1;
}  // namespace

void Log::Info(const std::string& text) {
    Write(text);
}
void Log::Warning(const std::string& text) {
    Write("warning: " + text);
}
void Log::Error(const std::string& text) {
    Write("error: " + text);
}

int Log::AddSink(Sink sink) {
    int id = g_nextSink++;
    Sinks()[id] = std::move(sink);
    return id;
}

void Log::RemoveSink(int id) {
    Sinks().erase(id);
}

void Log::Write(const std::string& line) {
    if (Sinks().empty()) {
        std::fprintf(stderr, "%s\n", line.c_str());
        return;
    }
    // Copy so that a sink may add or remove sinks while being called.
    auto sinks = Sinks();
    for (auto& [id, sink] : sinks)
        sink(line);
}

LogCapture::LogCapture()
    : id_(Log::AddSink([this](const std::string& l) { lines_.push_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

bool LogCapture::Contains(const std::string& text) const {
    for (auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace th

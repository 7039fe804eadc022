/*
 * Passes each line to one process-wide sink, built on first use; without one, lines are dropped.
 */
#include "platform/engine/Trace.h"

namespace th {
namespace {
Trace::Sink& TheSink() {
    static Trace::Sink sink;
    return sink;
}
}  // namespace

void Trace::Emit(const std::string& channel, const std::string& text) {
    if (TheSink()) TheSink()(channel, text);
}

void Trace::SetSink(Sink sink) {
    TheSink() = std::move(sink);
}

}  // namespace th

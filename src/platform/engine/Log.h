#pragma once
// The engine log: plain text lines. Sinks receive each line as it is written; the script
// console prints them as "log: <text>", tests capture them.
#include <functional>
#include <string>
#include <vector>

namespace th {

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    // Writes one line to every sink (and to stderr when no sink is attached and echo is on).
    static void Info(const std::string& text);
    // Warnings and errors are log lines too; they carry a prefix so they stand out.
    static void Warning(const std::string& text);
    static void Error(const std::string& text);

    // Adds a sink; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

private:
    static void Write(const std::string& line);
};

// Captures every log line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool Contains(const std::string& text) const;
    void Clear() { lines_.clear(); }

private:
    int id_;
    std::vector<std::string> lines_;
};

}  // namespace th

#pragma once
// The script console: one command a line, run against the live engine. Headless runs and the
// windowed game share it; its commands and output lines are a stable interface for outside
// checks, so keep them exactly as they are.
//
//   scene <build index or name>       load it as the engine would; run until its first frame ran
//   wait <seconds> | frames <n>       run frames (unscaled time / a count)
//   call <Type>.<operation> [arg]     a bound operation on the first active instance
//   click <path> | select <path>      pointer press / current selection (added by the app)
//   get <expr>                        prints "<expr> = <value>"
//   set <expr> <value>                writes an int, float, bool or string
//   store get|set|delete ...          the saved-game store
//   expect <expr or store key> <op> <value>   ops: == != < <= > >= contains (orders: numbers)
// A value is the rest of the line, or the text between double quotes, blanks at its ends kept.
//   quit
// Errors in a script print "error: <line>: <why>" and end the run with status 2; a failed
// expect prints "expect failed: <line>: <actual>" and the run ends with status 1 when the
// script stops.
#include <functional>
#include <istream>
#include <map>
#include <string>

#include "platform/engine/Engine.h"

namespace th {

// Thrown by commands for an error in the script line.
struct ScriptError {
    std::string why;
};

class Console {
public:
    using Out = std::function<void(const std::string&)>;
    // A command gets the rest of the line after its name.
    using Command = std::function<void(const std::string& args)>;

    Console(Engine& engine, Out out);

    void AddCommand(const std::string& name, Command cmd) { extra_[name] = std::move(cmd); }
    // Runs frames at the console's fixed frame time.
    void RunFrames(int n);
    void WaitSeconds(double seconds);
    float frameTime = 1.0f / 60.0f;
    // Called for every frame the console runs (the window draws and polls here).
    std::function<void()> onFrame;
    // Asked after every line and frame; true ends the run as `quit` would (the game asked to quit).
    std::function<bool()> stopRequested;

    enum class Status { Ok, Quit, Error };
    // Runs one line (1-based number for messages).
    Status Execute(const std::string& line, int lineNumber);
    // Runs a whole script; returns the exit status (0, 1 after a failed expect, 2 on an error).
    int Run(std::istream& in);

    void Print(const std::string& line) { out_(line); }
    // Evaluates a get expression ("Type.field..."); throws ScriptError.
    std::string Evaluate(const std::string& expr);
    bool expectFailed() const { return expectFailed_; }

private:
    void Scene(const std::string& args);
    void Call(const std::string& args);
    void Get(const std::string& args);
    void Set(const std::string& args);
    void Store(const std::string& args);
    void Expect(const std::string& args, int lineNumber);
    Component& FindInstance(const std::string& typeName, bool activeOnly);

    Engine& engine_;
    Out out_;
    std::map<std::string, Command> extra_;
    bool expectFailed_ = false;
};

}  // namespace th

/*
 * Runs a script of text commands against the engine and turns the outcome into an exit status. Run
 * feeds lines to Execute, which splits off the command word and hands the rest to a handler;
 * handlers reach component fields and operations through the registry, saved values through the
 * store, and game time through RunFrames. A mistake is thrown as ScriptError, caught in Execute,
 * and stops the script, while a failed expect is only remembered in expectFailed_ so that later
 * lines still run. The game advances only in commands that run frames, so a get right after a call
 * sees the state before the next frame.
 */
#include "app/Console.h"

#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <thread>

#include "core/PlayerData.h"
#include "platform/engine/FieldPath.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Registry.h"
#include "platform/store/Prefs.h"
#include "replay/ReplayViewer.h"

namespace th {

namespace {

// The carriage return counts as a blank because getline leaves it at the end of each line of a
// script with Windows line ends. Text of blanks alone gives an empty string.
std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Splits off the first word; `rest` gets the remainder with its leading blanks removed.
std::string FirstWord(const std::string& s, std::string* rest) {
    // Only the ends are trimmed: " set A.b  x  y " gives "set" and leaves "A.b  x  y", with the
    // blanks between x and y kept for string values.
    std::string t = Trim(s);
    size_t sp = t.find_first_of(" \t");
    if (sp == std::string::npos) {
        *rest = "";
        return t;
    }
    *rest = Trim(t.substr(sp + 1));
    return t.substr(0, sp);
}

// A value written in double quotes is the text between them, blanks at its ends included; any
// other value is the rest of the line as it stands, blanks inside included.
std::string Unquote(const std::string& value) {
    // The size test keeps a lone quote mark as it is, since its first and last character are the
    // same one. Quotes further in are plain text: "a"b" becomes a"b.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.substr(1, value.size() - 2);
    return value;
}

// An error line repeats part of the script line it is about; a line of megabytes is shown by its
// start and its end, with the count of what was left out between.
constexpr std::size_t kMaxReasonChars = 300;

// A reason of 1000 characters shows the first 200 and the last 80 and reports 720 left out. Head
// and tail together stay below the limit, so they never overlap.
std::string Clipped(const std::string& reason) {
    if (reason.size() <= kMaxReasonChars) return reason;
    constexpr std::size_t kHead = 200, kTail = 80;
    return reason.substr(0, kHead) + "... (" + std::to_string(reason.size() - kHead - kTail) +
           " characters left out) ..." + reason.substr(reason.size() - kTail);
}

// The number must fill the whole text and be finite, so "12abc", "nan" and "inf" are refused. The
// leading plus is skipped here because from_chars-style parsing does not take one. Callers may use
// *out only when this returns true, as a refused text can still have written to it.
bool ParseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    if (*b == '+') ++b;
    auto r = FloatFromChars(b, e, *out);
    return r.ec == std::errc() && r.ptr == e && std::isfinite(*out);
}

// Whole numbers that fit the target type; anything else is a script mistake, never a wrap.
bool ParseInt32(const std::string& s, std::int32_t* out) {
    // Going through double lets "5.0" and "1e3" count as whole numbers. Each 32-bit integer is
    // exact in a double, so the range test is exact too: 2147483647 passes and 2147483648 does
    // not. It must come before the cast, which is undefined for values out of range.
    double v;
    if (!ParseNumber(s, &v) || v != std::floor(v) || v < INT32_MIN || v > INT32_MAX) return false;
    *out = static_cast<std::int32_t>(v);
    return true;
}

// Checks the range before narrowing, since converting a double beyond the float range is
// undefined: "1e39" is refused. Values within it may still be rounded to a nearby float.
bool ParseFloat32(const std::string& s, float* out) {
    double v;
    if (!ParseNumber(s, &v) || std::fabs(v) > FLT_MAX) return false;
    *out = static_cast<float>(v);
    return true;
}

// The longest run one `frames` or `wait` may ask for: about 46 hours of game time at 60 frames
// a second. Longer runs are a typo, not a test.
constexpr double kMaxFrames = 10'000'000;

// A failed write becomes a script error, which ends the run, so a script cannot go on as if the
// value would survive a restart.
void MustBeSaved(bool saved, const std::string& what) {
    if (!saved)
        throw ScriptError{what + " was not saved: " + Prefs::Get().problem() +
                          " (the game keeps it for this run)"};
}

// Gives the text that both store get prints and expect compares, so the type does not show: the
// integer 5 and the string "5" look alike.
std::string FormatStoreValue(const StoreValue& v) {
    if (auto* i = std::get_if<std::int32_t>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return FormatFloat(*f);
    return std::get<std::string>(v);
}

}  // namespace

Console::Console(Engine& engine, Out out) : engine_(engine), out_(std::move(out)) {}

void Console::RunFrames(int n) {
    for (int i = 0; i < n; ++i) {
        // The stop request is asked before each frame, so a long run ends early and callers cannot
        // assume that all n frames ran.
        if (stopRequested && stopRequested()) return;
        engine_.Frame(frameTime);
        if (onFrame) onFrame();
        // A pending replay seek runs here, between frames and after the onFrame hook, not inside
        // engine_.Frame.
        ReplayViewer::RunPendingSeek(engine_);
    }
}

// Measures on the unscaled clock, so a wait still ends while Time.timeScale is 0. The time is
// rounded up to whole frames: at a frameTime of 0.02, 0.05 seconds takes three. The small
// tolerance keeps a sum of frame times that falls a hair short of the target from costing one more
// frame.
void Console::WaitSeconds(double seconds) {
    double target = engine_.time().unscaledTime + seconds;
    while (engine_.time().unscaledTime < target - 1e-9) {
        // Needed besides the test in RunFrames, which returns without moving the clock once a stop
        // is requested; this loop would then never end.
        if (stopRequested && stopRequested()) return;
        RunFrames(1);
    }
}

// An active instance is preferred; an inactive one is taken only when activeOnly is false. So get
// and set can reach a component on an inactive object, while call cannot.
Component& Console::FindInstance(const std::string& typeName, bool activeOnly) {
    const ComponentType* t = Registry::Get().Find(typeName);
    if (!t) throw ScriptError{"unknown component type '" + typeName + "'"};
    Component* c = engine_.FindComponent(*t, false);
    if (!c && !activeOnly) c = engine_.FindComponent(*t, true);
    if (!c) throw ScriptError{"no active " + typeName + " in the scene"};
    return *c;
}

std::string Console::Evaluate(const std::string& expr) {
    // Splits at the first dot or bracket. A dot is dropped but a bracket stays: "Car.speed" leaves
    // "speed", and "Car[1].speed" leaves "[1].speed" for InspectGet.
    auto dot = expr.find_first_of(".[");
    std::string type = expr.substr(0, dot);
    std::string rest =
        dot == std::string::npos ? "" : expr.substr(dot + (expr[dot] == '.' ? 1 : 0));
    // PlayerData, Time and Scene are matched before the registry, so a component type with one of
    // these names could not be read through here.
    if (type == "PlayerData") {
        const PlayerData::Property* p = PlayerData::FindProperty(rest);
        if (!p) throw ScriptError{"PlayerData has no property '" + rest + "'"};
        return p->isInt ? std::to_string(PlayerData::ReadInt(p->key, p->intDefault))
                        : PlayerData::ReadString(p->key);
    }
    if (type == "Time") {
        const TimeState& t = engine_.time();
        if (rest == "time") return FormatFloat(static_cast<float>(t.time));
        if (rest == "unscaledTime") return FormatFloat(static_cast<float>(t.unscaledTime));
        if (rest == "timeScale") return FormatFloat(t.timeScale);
        if (rest == "frameCount") return std::to_string(t.frameCount);
        if (rest == "deltaTime") return FormatFloat(t.deltaTime);
        throw ScriptError{"Time has no field '" + rest + "'"};
    }
    if (type == "Scene") {
        if (rest == "name") return engine_.activeScene().name();
        if (rest == "buildIndex") return std::to_string(engine_.activeScene().buildIndex());
        throw ScriptError{"Scene has no field '" + rest + "'"};
    }
    if (rest.empty()) throw ScriptError{"expected <Type>.<field>, got '" + expr + "'"};
    Component& c = FindInstance(type, false);
    InspectResult r = InspectGet(c, rest);
    if (!r.ok) throw ScriptError{r.error};
    return r.value;
}

void Console::Scene(const std::string& args) {
    if (args.empty()) throw ScriptError{"scene needs a build index or a name"};
    // LoadScene returning true only means the request was accepted. The load count is noted first
    // so that, after the frame that makes the switch, an unchanged count reveals a failed load.
    long before = engine_.sceneLoadCount();
    std::int32_t idx = 0;
    // A whole number is taken as a build index, so a scene whose name is "3" cannot be loaded by
    // that name.
    bool ok = ParseInt32(args, &idx) ? engine_.LoadScene(idx) : engine_.LoadScene(args);
    if (!ok) throw ScriptError{"no scene '" + args + "' in the build list"};
    RunFrames(1);  // the switch happens at the end of this frame
    if (engine_.sceneLoadCount() == before)
        throw ScriptError{"scene '" + args + "' failed to load"};
    RunFrames(1);  // the new scene's first frame
}

void Console::Call(const std::string& args) {
    std::string arg;
    std::string target = FirstWord(args, &arg);
    auto dot = target.find('.');
    if (dot == std::string::npos) throw ScriptError{"expected <Type>.<operation>"};
    std::string typeName = target.substr(0, dot), opName = target.substr(dot + 1);
    const ComponentType* t = Registry::Get().Find(typeName);
    if (!t) throw ScriptError{"unknown component type '" + typeName + "'"};
    const Operation* op = t->Op(opName);
    if (!op) throw ScriptError{"'" + typeName + "' has no operation '" + opName + "'"};
    OpArg a;
    // The kind the operation declares decides how the text is read. Arguments are checked before
    // the instance is looked up, so a bad one is reported even when the scene has no such
    // component, and nothing is called.
    switch (op->arg) {
        case ValueKind::None:
            if (!arg.empty()) throw ScriptError{"'" + target + "' takes no argument"};
            break;
        case ValueKind::Int: {
            std::int32_t i = 0;
            if (!ParseInt32(arg, &i)) throw ScriptError{"'" + target + "' takes an integer"};
            a = static_cast<int>(i);
            break;
        }
        case ValueKind::Float: {
            float f = 0;
            if (!ParseFloat32(arg, &f)) throw ScriptError{"'" + target + "' takes a number"};
            a = f;
            break;
        }
        case ValueKind::Bool:
            if (arg != "true" && arg != "false")
                throw ScriptError{"'" + target + "' takes true or false"};
            a = arg == "true";
            break;
        case ValueKind::String:
            a = Unquote(arg);
            break;
        default:
            break;
    }
    Component& c = FindInstance(typeName, true);
    op->call(c, a);
}

void Console::Get(const std::string& args) {
    if (args.empty()) throw ScriptError{"get needs an expression"};
    out_(args + " = " + Evaluate(args));
}

void Console::Set(const std::string& args) {
    std::string value;
    std::string expr = FirstWord(args, &value);
    if (expr.empty()) throw ScriptError{"set needs an expression and a value"};
    value = Unquote(value);
    auto dot = expr.find('.');
    if (dot == std::string::npos) throw ScriptError{"expected <Type>.<field>"};
    std::string type = expr.substr(0, dot), rest = expr.substr(dot + 1);
    if (type == "PlayerData") {
        const PlayerData::Property* p = PlayerData::FindProperty(rest);
        if (!p) throw ScriptError{"PlayerData has no property '" + rest + "'"};
        if (p->isInt) {
            std::int32_t v = 0;
            if (!ParseInt32(value, &v)) throw ScriptError{"'" + value + "' is not an integer"};
            MustBeSaved(Prefs::Get().SetInt(p->key, v), expr);
        } else {
            MustBeSaved(Prefs::Get().SetString(p->key, value), expr);
        }
        return;
    }
    if (type == "Time") {
        double v;
        if (rest != "timeScale") throw ScriptError{"only Time.timeScale can be set"};
        // ParseNumber has already refused NaN and infinity, so these two comparisons are enough to
        // bound the scale; both 0 and the maximum are allowed.
        if (!ParseNumber(value, &v) || v < 0 || v > TimeState::kMaxTimeScale)
            throw ScriptError{"Time.timeScale takes a number from 0 to " +
                              FormatFloat(TimeState::kMaxTimeScale)};
        Time::SetTimeScale(static_cast<float>(v));
        return;
    }
    Component& c = FindInstance(type, false);
    InspectResult r = InspectSet(c, rest, value);
    if (!r.ok) throw ScriptError{r.error};
}

void Console::Store(const std::string& args) {
    std::string rest;
    std::string verb = FirstWord(args, &rest);
    KeyValueStore& s = Prefs::Get();
    if (verb == "get") {
        if (rest.empty()) throw ScriptError{"store get needs a key"};
        // A key that does not exist is a normal answer, printed as "absent", and not an error. The
        // key is the whole rest of the line, so it may contain blanks here and in delete, while
        // set takes a single word.
        auto v = s.Get(rest);
        out_(v ? "store " + rest + " = " + FormatStoreValue(*v) : "store " + rest + " absent");
    } else if (verb == "set") {
        std::string after;
        std::string key = FirstWord(rest, &after);
        std::string value;
        std::string kind = FirstWord(after, &value);
        value = Unquote(value);
        // The value is not tested here: an empty one is valid for a string, and the number parsers
        // refuse it for int and float.
        if (key.empty() || kind.empty())
            throw ScriptError{"store set <key> int|float|string <value>"};
        const std::string what = "store " + key;
        if (kind == "int") {
            std::int32_t i = 0;
            if (!ParseInt32(value, &i))
                throw ScriptError{"'" + value + "' is not a 32-bit integer"};
            MustBeSaved(s.SetInt(key, i), what);
        } else if (kind == "float") {
            float f = 0;
            if (!ParseFloat32(value, &f))
                throw ScriptError{"'" + value + "' is not a number a 32-bit float can hold"};
            MustBeSaved(s.SetFloat(key, f), what);
        } else if (kind == "string") {
            MustBeSaved(s.SetString(key, value), what);
        } else {
            throw ScriptError{"store set <key> int|float|string <value>"};
        }
    } else if (verb == "delete") {
        if (rest.empty()) throw ScriptError{"store delete needs a key"};
        MustBeSaved(s.DeleteKey(rest), "store delete " + rest);
    } else {
        throw ScriptError{"store get|set|delete"};
    }
}

void Console::Expect(const std::string& args, int lineNumber) {
    std::string rest;
    std::string lhs = FirstWord(args, &rest);
    std::string expected;
    std::string op = FirstWord(rest, &expected);
    expected = Unquote(expected);
    static const char* kOps[] = {"==", "!=", "<", "<=", ">", ">=", "contains"};
    bool known = false;
    for (auto* o : kOps)
        known = known || op == o;
    if (lhs.empty() || !known)
        throw ScriptError{"expect <expression> <==|!=|<|<=|>|>=|contains> <value>"};

    std::string actual;
    // A dot or bracket marks an expression; anything else is a store key. A key that contains a
    // dot therefore cannot be checked with expect, only printed with store get.
    bool isExpr = lhs.find('.') != std::string::npos || lhs.find('[') != std::string::npos;
    if (isExpr) {
        actual = Evaluate(lhs);
    } else {
        auto v = Prefs::Get().Get(lhs);
        // A missing key reads as text, so "expect coins == absent" passes when coins is not
        // stored.
        actual = v ? FormatStoreValue(*v) : "absent";
    }
    bool pass;
    double a, b;
    const bool ordering = op != "==" && op != "!=" && op != "contains";
    // An order is between numbers only: never the text order of "NaN" or of "absent".
    if (ordering && !ParseNumber(expected, &b))
        throw ScriptError{"'" + expected + "' is not a number (" + op + " compares numbers)"};
    if (op == "contains") {
        pass = actual.find(expected) != std::string::npos;
    } else if (ordering) {
        // When the actual value is not a number, the && stops before a is read and the check fails
        // for all four orderings, so "absent" is neither below 5 nor at least 5.
        pass = ParseNumber(actual, &a) && (op == "<"    ? a < b
                                           : op == "<=" ? a <= b
                                           : op == ">"  ? a > b
                                                        : a >= b);
    } else {
        // == and !=: as numbers when both sides are numbers (500 == 500.0), else as text.
        const bool same =
            ParseNumber(actual, &a) && ParseNumber(expected, &b) ? a == b : actual == expected;
        pass = op == "==" ? same : !same;
    }
    if (!pass) {
        // Nothing here clears the flag, so one failed check decides the final status even if all
        // later ones pass.
        expectFailed_ = true;
        out_("expect failed: " + std::to_string(lineNumber) + ": " + actual);
    }
}

Console::Status Console::Execute(const std::string& rawLine, int lineNumber) {
    std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#') return Status::Ok;
    std::string args;
    std::string cmd = FirstWord(line, &args);
    try {
        if (cmd == "quit") return Status::Quit;
        if (cmd == "scene") {
            Scene(args);
        } else if (cmd == "wait") {
            double s;
            if (!ParseNumber(args, &s) || s < 0) throw ScriptError{"wait needs seconds"};
            // The limit is in frames, so in seconds it depends on frameTime: at 1/60 it is about
            // 166666 seconds.
            if (s > kMaxFrames * frameTime)
                throw ScriptError{"wait of more than " +
                                  std::to_string(static_cast<long>(kMaxFrames * frameTime)) +
                                  " seconds"};
            WaitSeconds(s);
        } else if (cmd == "sleep") {
            // Real time with no frame run: lets work off the main thread (a web request to a
            // test server) finish while the game's clock stands still.
            double s;
            if (!ParseNumber(args, &s) || s < 0 || s > 10)
                throw ScriptError{"sleep needs 0 to 10 seconds"};
            std::this_thread::sleep_for(std::chrono::duration<double>(s));
        } else if (cmd == "frames") {
            double n;
            // The whole-number test here and the cap below come before the cast to int, which they
            // keep in range.
            if (!ParseNumber(args, &n) || n < 0 || n != std::floor(n))
                throw ScriptError{"frames needs a count"};
            if (n > kMaxFrames) throw ScriptError{"frames of more than 10000000"};
            RunFrames(static_cast<int>(n));
        } else if (cmd == "call") {
            Call(args);
        } else if (cmd == "get") {
            Get(args);
        } else if (cmd == "set") {
            Set(args);
        } else if (cmd == "store") {
            Store(args);
        } else if (cmd == "expect") {
            Expect(args, lineNumber);
        } else if (auto it = extra_.find(cmd); it != extra_.end()) {
            // Added commands are looked up last, after the built-in words.
            it->second(args);
        } else {
            throw ScriptError{"unknown command '" + cmd + "'"};
        }
    } catch (const ScriptError& e) {
        out_("error: " + std::to_string(lineNumber) + ": " + Clipped(e.why));
        return Status::Error;
    }
    return Status::Ok;
}

// Returns 2 at the first script error, even if an expect failed earlier; otherwise 1 if an expect
// failed and 0 if none did. Quit, a stop request and the end of the input all lead to that same
// last check.
int Console::Run(std::istream& in) {
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        // Blank lines and comments are counted too, so the numbers in messages match the script as
        // an editor shows it.
        ++n;
        Status s = Execute(line, n);
        if (s == Status::Error) return 2;
        if (s == Status::Quit || (stopRequested && stopRequested())) break;
    }
    return expectFailed_ ? 1 : 0;
}

}  // namespace th

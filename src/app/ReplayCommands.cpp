/*
 * Adds a single console command, "replay", whose first word picks the action. Saving encodes the
 * current or last run and writes it out; playing, watching and racing a ghost read a file, hand
 * its bytes over to be checked, and then run one frame so that the level load can be confirmed.
 * The remaining verbs steer a run that is being watched. Failures leave as a ScriptError.
 */
#include "app/ReplayCommands.h"

#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

#include "core/GameManager.h"
#include "core/PlayerData.h"
#include "platform/engine/Files.h"
#include "replay/ReplayDirector.h"
#include "replay/ReplayGhost.h"
#include "replay/ReplayViewer.h"

namespace th {

namespace {

// Returns the raw bytes without judging them; whether they form an acceptable recording is decided
// by Play, Watch or Open.
std::string ReadRecording(const std::string& path) {
    std::string bytes, error;
    if (path.empty()) throw ScriptError{"replay needs a file"};
    if (!ReadRegularFile(path, &bytes, &error)) throw ScriptError{error};
    return bytes;
}

}  // namespace

// The command holds both arguments by reference, so the console and the engine must outlive every
// use of it.
void AddReplayCommands(Console& console, Engine& engine) {
    console.AddCommand("replay", [&console, &engine](const std::string& args) {
        // Only the first blank splits, so a file name may contain blanks: "save my run" gives the
        // verb "save" and the file "my run". Without a blank the whole text is the verb.
        const auto space = args.find(' ');
        const std::string verb = args.substr(0, space);
        const std::string file = space == std::string::npos ? "" : args.substr(space + 1);
        ReplayDirector& director = ReplayDirector::Get();
        if (verb == "save" && !file.empty()) {
            const Recording* run = director.CurrentOrLast();
            if (!run) throw ScriptError{"no run of a level to save"};
            // Encoding comes before opening because O_TRUNC empties an existing file.
            const std::string bytes = run->Encode();
            std::string error;
            int fd = OpenRegularFile(file, O_WRONLY | O_CREAT | O_TRUNC, &error);
            if (fd < 0) throw ScriptError{error};
            // A short write counts as a failure. The close stands first in the next condition, so
            // the descriptor is released even after a failed write.
            bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
            if (::close(fd) != 0 || !ok) throw ScriptError{"could not write " + file};
            return;
        }
        if ((verb == "play" || verb == "watch") && !file.empty()) {
            // Played, it is the player's run; watched, it pays nothing and is kept nowhere.
            std::string why;
            // Taken before the load is requested, so an unchanged count after the frame means that
            // no scene was loaded.
            long before = engine.sceneLoadCount();
            const std::string bytes = ReadRecording(file);
            if (!(verb == "play" ? director.Play(bytes, &why) : ReplayViewer::Watch(bytes, &why)))
                throw ScriptError{"replay refused: " + why};
            console.RunFrames(1);  // the level loads at the end of this frame
            if (engine.sceneLoadCount() == before)
                throw ScriptError{"the replay's level failed to load"};
            return;
        }
        if (verb == "ghost" && !file.empty()) {
            std::string why;
            std::optional<Recording> r = ReplayDirector::Open(ReadRecording(file), &why);
            if (!r) throw ScriptError{"replay refused: " + why};
            GameManager* gm = GameManager::instance.get();
            if (!gm) throw ScriptError{"replay refused: no game manager to choose the level with"};
            gm->ModeSelected = r->mode;
            gm->LevelSelected = r->level;
            if (!r->modeWord.empty()) PlayerData::SetMode(r->modeWord);
            // The recording is moved away here, so its mode, level and mode word have to be read
            // before this call.
            ReplayGhost::Race(std::move(*r));
            long before = engine.sceneLoadCount();
            engine.LoadScene("New Scene");
            console.RunFrames(1);
            if (engine.sceneLoadCount() == before)
                throw ScriptError{"the replay's level failed to load"};
            return;
        }
        // The watched run's controls: seek SECONDS, speed X, pause, resume, camera NAME.
        if (verb == "seek" || verb == "speed" || verb == "pause" || verb == "resume" ||
            verb == "camera") {
            if (!ReplayViewer::watching()) throw ScriptError{"no replay is being watched"};
            if (verb == "pause" || verb == "resume") {
                ReplayViewer::SetPaused(verb == "pause");
                return;
            }
            if (verb == "camera") {
                std::optional<ViewerCamera> c = ViewerCameraNamed(file);
                if (!c) throw ScriptError{"replay camera follow|orbit|right|left|top|trackside"};
                ReplayViewer::SetCamera(*c);
                return;
            }
            char* end = nullptr;
            const double value = std::strtod(file.c_str(), &end);
            // The whole text must be a number: "2x" stops at the x and is refused. Writing the
            // test as !(value >= 0) turns away NaN as well as negatives.
            if (file.empty() || *end != '\0' || !(value >= 0))
                throw ScriptError{"replay " + verb + " needs a number, not '" + file + "'"};
            if (verb == "speed")
                ReplayViewer::SetSpeed(static_cast<float>(value));
            else
                ReplayViewer::Seek(engine, value);
            return;
        }
        // Reached by an unknown verb, and also by save, play, watch or ghost without a file.
        throw ScriptError{"replay save|play|watch|ghost FILE, or seek|speed|pause|resume|camera"};
    });
}

}  // namespace th

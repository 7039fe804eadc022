/*
 * Steers cut-scenes from the console: one command picks a timeline in the loaded scene, announces
 * it on the trace, then passes the request on.
 */
#include "app/CinemaCommands.h"

#include "platform/cinema/TimelinePlayer.h"
#include "platform/engine/Trace.h"

namespace th {

void AddCinemaCommands(Console& console, Engine& engine) {
    console.AddCommand("timeline", [&engine](const std::string& args) {
        if (args != "skip" && args != "stop" && args != "play")
            throw ScriptError{"timeline skip|stop|play"};
        TimelinePlayer* pick = nullptr;
        // "play" takes the first timeline found, playing or not; the other verbs pass over idle
        // ones.
        for (TimelinePlayer* t : engine.FindObjectsOfType<TimelinePlayer>())
            if (args == "play" || t->isPlaying) {
                pick = t;
                break;
            }
        if (!pick)
            throw ScriptError{args == "play" ? "no timeline in the scene"
                                             : "no timeline is playing"};
        std::string name = pick->gameObject()->name;
        // Traced before the call, so this line comes ahead of whatever the timeline prints in
        // response.
        Trace::Emit("timeline", args + " " + name);
        if (args == "skip")
            pick->Skip();
        else if (args == "stop")
            pick->Stop();
        else
            pick->Play();
    });
}

}  // namespace th

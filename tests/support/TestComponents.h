/*
 * Gives engine tests two reflected components: one that logs its lifecycle callbacks to a
 * process-wide journal, and one whose fields cover nested records, component handles, templates
 * and colours. RegisterTestTypes makes both known to the registry under the names scene data uses,
 * so call it before loading a scene that mentions them. Nothing here empties the journal, so
 * entries from an earlier test stay until a test clears them.
 */
#pragma once
// Small components for engine tests: they record what the engine calls, in order.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace th::test {

// Every callback appends "<name>.<callback>" to one shared journal.
inline std::vector<std::string>& Journal() {
    // A static local of an inline function is one object for the whole program, so test files that
    // include this share the same list.
    static std::vector<std::string> j;
    return j;
}

class Recorder : public Component {
public:
    std::string label = "r";
    int count = 0;
    float speed = 1.5f;
    bool flag = false;
    std::string note;
    Handle<GameObject> target;
    std::vector<int> numbers;
    Event<> onPing;

    // The label is read at the time of the call, so two recorders labelled "a" and "b" interleave
    // as "a.Update", "b.Update", and a label changed midway shows in later entries only.
    void Note(const std::string& what) { Journal().push_back(label + "." + what); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDestroy() override { Note("OnDestroy"); }

    // The three operations take no argument, an int and a string, one for each shape of bound
    // call.
    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void SetNote(std::string s) { note = std::move(s); }

    static void Reflect(Fields<Recorder>& f) {
        f.field("label", &Recorder::label)
            .field("count", &Recorder::count)
            .field("speed", &Recorder::speed)
            .field("flag", &Recorder::flag)
            .field("note", &Recorder::note)
            .field("target", &Recorder::target)
            .field("numbers", &Recorder::numbers)
            .field("onPing", &Recorder::onPing)
            .op("Bump", &Recorder::Bump)
            .op("Add", &Recorder::Add)
            .op("SetNote", &Recorder::SetNote);
    }
};

// A record nested in a field, and a component holding lists of them.
struct Stage {
    Handle<GameObject> handler;
    Vec3 spawn;
    // Stage is not a component and is not registered below; its fields are described here so that
    // they can be handled as elements of Holder::stages.
    static void Reflect(Fields<Stage>& f) {
        f.field("handler", &Stage::handler).field("spawn", &Stage::spawn);
    }
};

class Holder : public Component {
public:
    std::vector<Stage> stages;
    Handle<Recorder> recorder;
    Template sign;
    Color tint;
    static void Reflect(Fields<Holder>& f) {
        f.field("stages", &Holder::stages)
            .field("recorder", &Holder::recorder)
            .field("sign", &Holder::sign)
            .field("tint", &Holder::tint);
    }
};

inline void RegisterTestTypes() {
    Registry::Get().Add<Recorder>("Recorder");
    Registry::Get().Add<Holder>("Holder");
}

}  // namespace th::test

#include "city/CityAutopilot.h"

#include <algorithm>
#include <cmath>

#include "city/CharacterMove.h"
#include "city/CityHandler.h"
#include "city/SignalChecker.h"
#include "city/SpeedLimitChecker.h"
#include "core/GameManager.h"
#include "core/ModeTable.h"
#include "level/LevelVehicle.h"
#include "level/NewSceneHandler.h"
#include "level/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCrossing.h"
#include "platform/traffic/TrafficSignal.h"
#include "platform/traffic/TrafficSystem.h"
#include "platform/vehicle/CarController.h"
#include "platform/vehicle/DriveInput.h"

namespace th {

namespace {

constexpr float kTurnDegrees = 40;      // a route corner sharper than this is a turn
constexpr float kIndicateAhead = 35;    // metres before a turn point the indicator goes on
constexpr float kSettledDegrees = 15;   // heading this close to the new leg: the turn is over
constexpr float kSignalReach = 9;       // metres ahead a red stop line makes the car stop
constexpr float kWalkerReach = 14;      // metres ahead a pedestrian makes the car wait
constexpr float kCrossingClear = 3.5f;  // metres ahead: a crossing this close is already reached
constexpr float kLaneHalfWidth = 4.5f;
constexpr float kCarGap = 11;  // metres, centre to centre, to a traffic car ahead

Vec3 Flat(Vec3 v) {
    v.y = 0;
    return v;
}

// Signed ground angle from a to b in degrees, positive when b turns right of a.
float TurnAngle(Vec3 a, Vec3 b) {
    return -std::atan2(a.x * b.z - a.z * b.x, a.x * b.x + a.z * b.z) * kRad2Deg;
}

// Where p lies seen from the car: metres ahead and metres to the side.
void Relative(Vec3 at, Vec3 forward, Vec3 p, float* ahead, float* side) {
    Vec3 d = Flat(p - at);
    *ahead = Vec3::Dot(d, forward);
    *side = std::fabs(d.x * forward.z - d.z * forward.x);
}

}  // namespace

std::set<std::string> CityAutopilot::rulesToBreak;

bool CityAutopilot::IsRule(const std::string& rule) {
    return rule == "signal" || rule == "speed" || rule == "indicator";
}

bool CityAutopilot::Start(std::string* why) {
    NewSceneHandler* nsh = NewSceneHandler::instance.get();
    const PlayChoice play = GameManager::Playing();
    if (!nsh || play.mode != kModeCity) {
        *why = "no city level is running";
        return false;
    }
    auto& levels = nsh->Mode[static_cast<size_t>(kModeCity)].Levels;
    if (play.level < 0 || play.level >= static_cast<int>(levels.size())) {
        *why = "the running level is not in the mode's list";
        return false;
    }
    GameObject* level = levels[static_cast<size_t>(play.level)].LevelHandler.get();
    Transform* route = level ? level->transform().Find("Route") : nullptr;
    GameObject* car = nsh->ChosenCar();
    if (!route || !car) {
        *why = route ? "the chosen vehicle is missing" : "the running level has no route";
        return false;
    }
    StopAll();
    auto* pilot = nsh->gameObject()->AddComponent<CityAutopilot>();
    pilot->car_ = Handle<GameObject>(car);
    auto pts = RouteDriver::FromRouteObject(*route->gameObject());
    for (auto& p : pts)
        pilot->points_.push_back(p.position);
    pilot->driver_ = std::make_unique<RouteDriver>(
        std::move(pts), [](float t, float s, bool h) { DriveInput::SetDrive(t, s, h); });
    pilot->breaks_ = rulesToBreak;
    pilot->FindTurns();
    return true;
}

void CityAutopilot::StopAll() {
    if (!Engine::Exists()) return;
    for (CityAutopilot* p : Engine::Get().FindObjectsOfType<CityAutopilot>(true))
        Engine::Get().Destroy(p);
}

void CityAutopilot::FindTurns() {
    // A turn is a run of route corners bending the same way by more than kTurnDegrees in all
    // (a junction's curve is drawn with several points).
    turns_.clear();
    const int n = static_cast<int>(points_.size());
    int start = -1;
    float sum = 0;
    auto close = [&](int last) {
        if (start >= 0 && std::fabs(sum) > kTurnDegrees)
            turns_.push_back(
                {start, last,
                 sum > 0 ? CarController::IndicatorRight : CarController::IndicatorLeft});
        start = -1;
        sum = 0;
    };
    for (int i = 1; i + 1 < n; ++i) {
        Vec3 in = Flat(points_[static_cast<size_t>(i)] - points_[static_cast<size_t>(i - 1)]);
        Vec3 out = Flat(points_[static_cast<size_t>(i + 1)] - points_[static_cast<size_t>(i)]);
        float a = TurnAngle(in, out);
        if (std::fabs(a) < 2.0f || (start >= 0 && (a > 0) != (sum > 0))) {
            close(i - 1);
            if (std::fabs(a) < 2.0f) continue;
        }
        if (start < 0) start = i;
        sum += a;
    }
    close(n - 2);
}

int CityAutopilot::WantedIndicator(Vec3 at, Vec3 forward) const {
    if (Breaks("indicator")) return CarController::IndicatorsOff;
    const int next = driver_->pointIndex();
    for (const RouteTurn& t : turns_) {
        Vec3 first = points_[static_cast<size_t>(t.first)];
        Vec3 last = points_[static_cast<size_t>(t.last)];
        if (next <= t.first) {
            if (Vec3::Distance(Flat(at), Flat(first)) < kIndicateAhead) return t.side;
            continue;
        }
        if (next <= t.last + 1) return t.side;  // in the curve
        // Past it: on until the car has settled on the new road and passed the junction's exit.
        if (t.last + 1 >= static_cast<int>(points_.size())) continue;
        Vec3 leg = Flat(points_[static_cast<size_t>(t.last + 1)] - last).Normalized();
        if (std::fabs(TurnAngle(forward, leg)) > kSettledDegrees ||
            Vec3::Dot(Flat(at - last), leg) < 14.0f)
            return t.side;
    }
    return CarController::IndicatorsOff;
}

void CityAutopilot::Indicate(CarController& car, int wanted) {
    pressCooldown_ = std::max(0.0f, pressCooldown_ - Time::fixedDeltaTime());
    if (car.indicatorsOn == wanted || pressCooldown_ > 0) return;
    UIManager* ui = UIManager::instance.get();
    if (!ui) return;
    // The driving panel's own buttons: a press of the lit side switches it off.
    int side = wanted != CarController::IndicatorsOff ? wanted : car.indicatorsOn;
    if (side == CarController::IndicatorLeft)
        ui->LeftIndicatorButton();
    else if (side == CarController::IndicatorRight)
        ui->RightIndicatorButton();
    else
        car.indicatorsOn = CarController::IndicatorsOff;  // hazards: no button of their own
    pressCooldown_ = 0.4f;
}

bool CityAutopilot::MustWait(Vec3 at, Vec3 forward) const {
    Engine& e = Engine::Get();
    float ahead = 0, side = 0;
    for (SignalChecker* s : e.FindObjectsOfType<SignalChecker>()) {
        GameObject* red = s->redLight.get();
        if (!red) continue;
        Relative(at, forward, s->transform().position(), &ahead, &side);
        if (ahead <= 0 || ahead > kSignalReach || side > kLaneHalfWidth) continue;
        // Breaking the signal: hold short of it until it shows red, then go through.
        if (Breaks("signal")) return !red->activeInHierarchy() && ahead > 3.0f;
        if (red->activeInHierarchy()) return true;
        // Amber: stop while there is room to, as it turns red next.
        GameObject* head = red->parent();
        auto* lights = head ? head->GetComponent<TrafficSignal>() : nullptr;
        if (lights && lights->signalState() == SignalState::Amber && ahead > 3.0f) return true;
    }
    // A zebra crossing ahead with someone on it; once on the stripes, drive on off them.
    for (TrafficCrossing* c : e.FindObjectsOfType<TrafficCrossing>()) {
        if (!c->Occupied()) continue;
        Relative(at, forward, c->transform().position(), &ahead, &side);
        if (ahead > kCrossingClear && ahead < kWalkerReach && side < c->size.x * 0.5f) return true;
    }
    for (CharacterMove* p : e.FindObjectsOfType<CharacterMove>()) {
        Relative(at, forward, p->transform().position(), &ahead, &side);
        if (ahead > 0 && ahead < kWalkerReach && side < kLaneHalfWidth) return true;
    }
    // Keep a gap to the traffic ahead in the lane. An oncoming car (one waiting to turn across
    // the car's path, say) waits for the car itself, so waiting for it would hold both.
    if (TrafficSystem* traffic = TrafficSystem::instance.get())
        for (auto& h : traffic->cars()) {
            TrafficCar* c = h.get();
            if (!c || Vec3::Dot(Flat(c->transform().forward()), forward) < -0.3f) continue;
            Relative(at, forward, c->transform().position(), &ahead, &side);
            if (ahead > 0 && ahead < kCarGap && side < 2.0f) return true;
        }
    return false;
}

float CityAutopilot::SpeedAt(Vec3 at) const {
    float speed = kLawfulSpeed;
    if (!Breaks("speed")) return speed;
    for (SpeedLimitChecker* z : Engine::Get().FindObjectsOfType<SpeedLimitChecker>()) {
        if (z->isChallaned) continue;
        auto* box = z->gameObject()->GetComponent<BoxCollider>();
        Vec3 half = box ? box->size * 0.5f : Vec3{5, 5, 5};
        Vec3 local = z->transform().InverseTransformPoint(at);
        // In the zone, or just before it: speed up past the limit.
        if (std::fabs(local.x) < half.x + 15 && std::fabs(local.z) < half.z + 15)
            speed = std::max(speed, (static_cast<float>(z->speedLimit) + kOverLimit) / 3.6f);
    }
    return speed;
}

void CityAutopilot::FixedUpdate() {
    GameObject* car = car_.get();
    if (!driver_ || destroyPending()) return;
    CityHandler* city = CityHandler::Instance.get();
    if (!car || !city) {
        Trace::Emit("autopilot", "stuck");
        Engine::Get().Destroy(this);
        return;
    }
    if (city->islevelComplete) {
        DriveInput::SetDrive(0, 0, true);
        if (UIManager* ui = UIManager::instance.get();
            ui && ui->PanelAt(2) && ui->PanelAt(2)->activeSelf()) {
            Trace::Emit("autopilot", "arrived");
            Engine::Get().Destroy(this);
        }
        return;
    }
    auto* controller = car->GetComponent<CarController>();
    // Before play: wait for the car; then the engine, then the belt once its reminder is up.
    if (!car->activeInHierarchy() || !controller) return;
    if (city->startEngineUI && city->startEngineUI->activeInHierarchy()) {
        city->StartEngine();
        return;
    }
    if (!city->isSeatBeltAttached) {
        beltWait_ += Time::fixedDeltaTime();
        if (city->seatBeltIndication && city->seatBeltIndication->activeInHierarchy())
            city->SeatBeltButton();
        else if (beltWait_ < 2.0f)
            return;
    }
    Vec3 at = car->transform().position();
    Vec3 forward = Flat(car->transform().forward()).Normalized();
    Indicate(*controller, WantedIndicator(at, forward));
    if (MustWait(at, forward)) {
        DriveInput::SetDrive(controller->forwardSpeed() > 1.0f ? -1.0f : 0.0f, 0, true);
        return;
    }
    driver_->cruiseSpeed = SpeedAt(at);
    Rigidbody* rb = BodyOf(car);
    if (!driver_->Step(*car, rb ? rb->velocity() : Vec3{}, Time::fixedDeltaTime())) {
        // The route's last point lies past the finish; ending it first means the finish was
        // missed.
        Trace::Emit("autopilot", "stuck");
        Engine::Get().Destroy(this);
    }
}

void CityAutopilot::OnDestroy() {
    if (driver_) DriveInput::SetDrive(0, 0, false);
}

}  // namespace th

#include "menu/EnergyManager.h"

#include <climits>
#include <cmath>

#include "core/PlayerData.h"
#include "menu/EnergyClock.h"
#include "platform/engine/Math.h"
#include "platform/store/Prefs.h"

namespace th {

Handle<EnergyManager> EnergyManager::Instance;

namespace {

// Truncates toward zero, saturating at the int range (a clock far off must not overflow).
int Truncate(float v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// At least two digits, with the sign in front: 5 -> "05", -5 -> "-05".
std::string TwoDigits(long v) {
    std::string digits = std::to_string(v < 0 ? -v : v);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    if (v < 0) digits.insert(digits.begin(), '-');
    return digits;
}

}  // namespace

void EnergyManager::Awake() {
    Instance = Handle<EnergyManager>(this);
}

void EnergyManager::OnDestroy() {
    if (Instance.get() == this) Instance = nullptr;
}

void EnergyManager::Start() {
    KeyValueStore& s = Prefs::Get();
    if (!s.HasKey(key::Energy)) {
        PlayerData::SetEnergy(maxEnergy);
        ResetTime();
    }
    // An absent or damaged refill time restarts the interval from now.
    if (auto stored = EnergyClock::Parse(s.GetString(key::EnergyTime, "")))
        lastEnergy = *stored;
    else
        ResetTime();
    SetEnergyValueText();
}

void EnergyManager::Update() {
    if (PlayerData::Energy() == maxEnergy) {
        for (auto& t : timerText)
            if (t) t->text = "00:00:00";
        return;
    }
    for (auto& t : timerText)
        if (t) t->text = r;
    Timer();
    if (secondLeft < 0) {
        PlayerData::SetEnergy(SaturatingAdd(PlayerData::Energy(), 1));
        SetEnergyValueText();
        ResetTime();
    }
}

void EnergyManager::SetEnergyValueText() {
    if (energyText) energyText->text = std::to_string(PlayerData::Energy());
}

void EnergyManager::ResetTime() {
    MarkRefill(EnergyClock::NowTicks());
}

void EnergyManager::MarkRefill(std::uint64_t now) {
    lastEnergy = now;
    Prefs::Get().SetString(key::EnergyTime, std::to_string(lastEnergy));
}

void EnergyManager::Timer() {
    // One reading of the clock for the whole computation: a second reading could be later than
    // the first and make the difference below wrap around.
    const std::uint64_t now = EnergyClock::NowTicks();
    // A refill time ahead of the clock (the clock was set back, or the stored time is damaged)
    // restarts the interval from now and adds nothing.
    if (now < lastEnergy) MarkRefill(now);
    diff = now - lastEnergy;
    m = diff / 10000;
    secondLeft = (maxTimeToWait - static_cast<float>(m)) / 1000.0f;
    int whole = Truncate(secondLeft);
    hours = whole / 3600;
    secondLeft = secondLeft - static_cast<float>(whole / 3600 * 3600);
    int minutes = Truncate(secondLeft) / 60;
    float seconds = std::fmod(secondLeft, 60.0f);
    r = std::to_string(hours) + "h:" + TwoDigits(minutes) + "m:" + TwoDigits(std::lround(seconds)) +
        "s";
}

void EnergyManager::Reflect(Fields<EnergyManager>& f) {
    f.field("energyText", &EnergyManager::energyText)
        .field("timerText", &EnergyManager::timerText)
        .field("maxEnergy", &EnergyManager::maxEnergy)
        .field("maxTimeToWait", &EnergyManager::maxTimeToWait)
        .field("secondLeft", &EnergyManager::secondLeft)
        .field("r", &EnergyManager::r)
        .field("hours", &EnergyManager::hours)
        .op("SetEnergyValueText", &EnergyManager::SetEnergyValueText)
        .op("ResetTime", &EnergyManager::ResetTime)
        .op("Timer", &EnergyManager::Timer);
}

}  // namespace th

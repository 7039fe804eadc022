#pragma once
// Turns the trigger callbacks of single colliders into those of whole bodies: a car with two
// colliders touching a checker counts as one body entering and, later, one leaving. A checker
// keeps one of these and asks it on each enter and exit.
#include <map>
#include <set>

namespace th {

class Collider;

class BodyTouch {
public:
    // True when `c` is the first collider of its body to touch.
    bool Enter(const Collider& c);
    // True when `c` was the last collider of its body still touching (or one never seen).
    bool Exit(const Collider& c);

private:
    std::map<const void*, std::set<const Collider*>> inside_;
};

}  // namespace th

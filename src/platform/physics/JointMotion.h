#pragma once
// Per-axis freedom of a ConfigurableJoint.
namespace th {

struct JointMotion {
    static constexpr int Locked = 0;
    static constexpr int Limited = 1;
    static constexpr int Free = 2;
};

}  // namespace th

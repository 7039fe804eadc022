#pragma once
// How Rigidbody::AddForce and AddTorque read their vector (world space).
namespace th {

enum class ForceMode {
    Force,           // newtons: spread over the next fixed step, mass matters
    Acceleration,    // m/s²: spread over the next fixed step, mass ignored
    Impulse,         // N·s: at once, mass matters
    VelocityChange,  // m/s: at once, mass ignored
};

}  // namespace th

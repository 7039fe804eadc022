#pragma once
namespace th {
// Registers the tween components (UiTween). Safe to call more than once.
void RegisterTweenTypes();
}  // namespace th

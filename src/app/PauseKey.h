#pragma once
// What Escape (the phone's back key), the pad's Start button and leaving the window do: a level
// or a race being played pauses; anywhere else Escape presses the Back or Close of what is on
// screen (the topmost EscapeButton: a panel's Back, a dialog's Close, a pause panel's Resume).
namespace th {

// `escape`: the request came from the Escape key (leaving the window only pauses).
void PauseOrGoBack(bool escape);

}  // namespace th

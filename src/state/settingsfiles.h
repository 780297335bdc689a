#pragma once
// The two raw settings files beside the program: "Setting.ini" (4 bytes, the
// remembered feature flags) and "Habit.ini" (10 bytes, the editing preferences).

namespace lx {

struct AppState;

// Missing or short file: all four flags 0.
void LoadFeatureFlags(AppState &s);
bool SaveFeatureFlags(const AppState &s);

// Missing or short file: all five preferences false. Also empties the channel
// clipboard.
void LoadHabits(AppState &s);
// Writes the whole file; a failure keeps the values in memory and is not reported.
bool SaveHabits(const AppState &s);

} // namespace lx

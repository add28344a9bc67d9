// The platform services the game runs on, wired once for both modes: input before every frame,
// and in a window the renderer and the interface painter after it.
#pragma once

namespace fs {

class World;

// Input into the frame loop and the drag detectors' pointer; used headless and windowed.
void InstallInput(World& world);
// Opens the window and runs frames until it closes or `frames` ran (-1: no limit). Returns frames run,
// or -1 when the window cannot open (the reason is logged).
int RunWindowed(World& world, int frames);

}  // namespace fs

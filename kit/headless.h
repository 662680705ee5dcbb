// SDL's drivers for running without a display or a sound device, chosen in one place for the
// tests, the benchmarks and the tools that draw or decode for real.
#pragma once

// Chooses SDL's offscreen video driver, its software renderer and its dummy audio driver, with
// EGL left unloaded (its drivers would be loaded and unloaded for nothing, and leave leaks the
// sanitizer build reports). A driver already chosen in the environment is kept. Call before
// the kit starts.
void UseHeadlessDrivers();

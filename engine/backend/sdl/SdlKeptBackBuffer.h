#pragma once

namespace engine {

// On X11, SDL makes OpenGL contexts through GLX unless told otherwise. EGL
// can promise a back buffer that keeps its pixels from one swap to the
// next, which GLX cannot; so windows ask for EGL unless the player's
// environment says which to use. Call before the window is made.
void PreferEglWindows();

// Asks the current OpenGL context's EGL window surface to keep the back
// buffer's pixels across swaps. True only when the driver promised it: then
// a frame need only repaint what changed, straight into the window.
bool KeepBackBufferAcrossSwaps();

}  // namespace engine

#pragma once

#include <SDL.h>

namespace engine {

// Pictures are kept with their colour channels laid out as in what they are
// drawn into. A copy between matching layouts needs no swizzle: SDL's
// software blits take their fast paths, and a GL driver that compiles its
// shaders for each texture format (llvmpipe) has fewer to make and keep.

// The 32-bit format with alpha for pictures drawn into `target`.
Uint32 PictureFormatFor(Uint32 target);

// Whether pixels of `from` become pixels of `to` by swapping red and blue
// (ABGR8888 and ARGB8888: alpha and green stay where they are).
bool SwapsRedAndBlue(Uint32 from, Uint32 to);

// Swaps red and blue in every pixel of a 32-bit surface, in place: no second
// copy of a picture that may be megabytes. The surface still names its old
// format; the caller labels the pixels anew (a surface over the same pixels).
void SwapRedAndBlue(SDL_Surface* surface);

}  // namespace engine

/*
 * Keeps one program-wide dpi value; zero or less restores 96.
 */
#include "platform/graphics/Screen.h"

namespace {
int pixels_per_inch = 96;
}

int ScreenPixelsPerInch() { return pixels_per_inch; }
void SetScreenPixelsPerInch(int dpi) { pixels_per_inch = dpi > 0 ? dpi : 96; }

#pragma once
// The screen's resolution in dots per inch, read once at start-up; 96 where
// no screen says otherwise.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int dpi);

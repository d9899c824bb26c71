#pragma once
// Window classes of our own for the controls Windows has none for: the panel
// (button face with a raised bevel of `BevelWidth` pixels) and the image
// control, which shows its picture stretched to its size with whole pixels
// (nearest neighbour) when Stretch is on, otherwise from its top left. The
// scaled view is kept and redone only when the picture changes.
#include "platform/windows/WindowsApi.h"

class TImage;
class TPanel;

void RegisterControlClasses();
HWND CreatePanelWindow(TPanel& panel, HWND parent, int id);
HWND CreateImageWindow(TImage& image, HWND parent, int id);
// The picture changed: the view is redone at the next paint.
void ImagePictureChanged(HWND image_window);

#pragma once
#include <QIcon>
#include <QImage>

// "MAINICON": a 4 x 4 board of tiles with the yellow gap in the last cell.
QImage MainIconImage(int size);
// The icon at the sizes desktops ask for.
QIcon MainIcon();

// The sizes the icon is drawn and installed at.
inline constexpr int kMainIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

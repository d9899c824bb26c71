#pragma once
#include <QIcon>

// "MAINICON": a 4 x 4 board of tiles with the yellow gap in the last cell.
QIcon MainIcon();

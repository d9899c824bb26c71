#pragma once
// The orientation an Exif block (the body of a JPEG APP1 marker) gives its
// picture: 1 upright, 2 mirrored, 3 turned half round, 4 flipped, 5 mirrored
// and turned left, 6 turned right, 7 mirrored and turned right, 8 turned left
// (as stored; the picture is shown after undoing it). 1 for anything that is
// no Exif block or carries no valid orientation.
#include <cstddef>
#include <cstdint>

int ExifOrientation(const std::uint8_t* data, std::size_t size);

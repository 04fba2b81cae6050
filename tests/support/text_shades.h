// The pixels of a text the canvas draws: a glyph covers a pixel wholly or in
// part, and the pixel takes the text's colour at the share it covers, over
// what lay under it.
#pragma once

#include "platform/tcolor.h"

#include <algorithm>
#include <cstdlib>

namespace testsupport {

// The share (0 to 255) of colour over ground that pixel is: 0 for the
// ground, 255 for the colour, -1 for a pixel that is no mix of the two
// (each channel within a step of rounding).
inline int ShareOf(TColor pixel, TColor colour, TColor ground)
{
    int best = -1, bestError = 2;
    for (int share = 0; share <= 255; ++share) {
        int error = 0;
        for (int shift = 0; shift <= 16; shift += 8) {
            const int c = int(colour >> shift & 0xFFu), g = int(ground >> shift & 0xFFu);
            const int p = int(pixel >> shift & 0xFFu);
            error = std::max(error, std::abs(g + (c - g) * share / 255 - p));
        }
        if (error < bestError) {
            best = share;
            bestError = error;
        }
    }
    return best;
}

// Whether a pixel is of the strokes of a text in colour over ground: it
// holds the colour at half its share or more.
inline bool StrokeOf(TColor pixel, TColor colour, TColor ground)
{
    return ShareOf(pixel, colour, ground) >= 128;
}

} // namespace testsupport

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <vector>

// The tiles of the pattern brushes: the table cloths and the window backgrounds. Each tile
// joins itself on every side, so the brush shows no seams.
namespace tableart {

struct PatternArt {
    unsigned id;
    const char* name;
    int size; // the tile's side in logical pixels
};

// The three cloths and the six backgrounds, in the order of their choices.
std::vector<PatternArt> Patterns();

QImage DrawPattern(const PatternArt& pattern, int scale);

} // namespace tableart

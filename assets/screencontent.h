// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The German text of the two screens: what the information screen explains and what the
// data screen cites, block by block, with the model's three formulas.

#include "assets/screenpictures.h"
#include "assets/textlayout.h"

#include <vector>

namespace assets {

inline constexpr QSize InformationPictureSize{1028, 686};
inline constexpr QSize DataPictureSize{987, 620};

// The formulas' pictures at `scale` device pixels per pixel.
std::vector<TextBlock> informationBlocks(int scale = 1);
std::vector<Rule> informationRules();

// The notes on each system's data follow the flags: measured or simulated.
std::vector<TextBlock> dataBlocks(const MeasuredData& measured);
std::vector<Rule> dataRules();

} // namespace assets

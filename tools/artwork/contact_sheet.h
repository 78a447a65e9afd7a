// A PNG showing the whole artwork set, ink dark on light, labelled.
#pragma once

#include <string>
#include <vector>

#include "bitmap.h"
#include "cards.h"
#include "painter.h"

namespace strobane::artwork_tool {

// Writes the sheet; false when the PNG cannot be written.
bool WriteContactSheet(const std::string& path, const std::vector<Card>& cards, const std::vector<InkImage>& images,
                       const Fonts& fonts);

// One image at its own size, ink dark on light.
bool WritePng(const std::string& path, const InkImage& image);

}  // namespace strobane::artwork_tool

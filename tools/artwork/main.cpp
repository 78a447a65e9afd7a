// strobane-artwork: draws the 22 one-bit artwork images of the leader
// and writes them as Windows BMP files, optionally with a
// contact sheet and PNG previews for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "bitmap.h"
#include "cards.h"
#include "contact_sheet.h"
#include "painter.h"

namespace {

using namespace strobane::artwork_tool;

// Reads the command line, renders the whole set once and writes the outputs asked for. Parsing
// just records paths; an output is wanted when its path is not empty, and at least one is
// required. Fonts and images are made before the first write, so a font that fails to load leaves
// no partial output. The same rendered images then serve the BMP files, the PNGs, the previews
// from PlaceOnFrame and the contact sheet. The exit status is 2 for a bad command line, 1 for
// failed work and 0 for success or help.
constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";

void Usage(std::FILE* to) {
  std::fprintf(to,
               "usage: strobane-artwork [options]\n"
               "  --out DIR            write the 22 BMP files (SPLICE.bmp ...) into DIR\n"
               "  --contact-sheet FILE write a PNG of the whole set\n"
               "  --png DIR            write each image as a PNG at its own size\n"
               "  --frame-png DIR WxH  write each image as the leader shows it on a\n"
               "                       WxH frame (stretched, numerals at 80 %% height)\n"
               "  --fonts DIR          DejaVu font folder (default %s)\n",
               kDefaultFontDir);
}

// The image as placed on a frame, nearest pixel, ink dark.
InkImage PlaceOnFrame(const Card& card, const InkImage& image, int fw, int fh) {
  InkImage frame(fw, fh);
  double left = 0, top = 0, w = fw, h = fh;
  if (card.numeral) {
    // On a 1280 x 720 frame h is 576 and top is 72, which leaves equal bands above and below. A
    // 300 x 400 image then gets w = 300 * 576 / 400 = 432 and left = 640 - 216 = 424.
    h = fh * 0.8;
    w = image.Width() * (h / image.Height());
    left = fw * 0.5 - w * 0.5;
    top = fh * 0.1;
  }
  for (int y = 0; y < fh; ++y) {
    for (int x = 0; x < fw; ++x) {
      // Maps the centre of the frame pixel back into the image. With a 640 wide image stretched
      // over 1280, x = 3 gives 3.5 / 1280 * 640 = 1.75, which is column 1.
      const double u = (x + 0.5 - left) / w * image.Width();
      const double v = (y + 0.5 - top) / h * image.Height();
      // Tested before the casts, since truncation would turn -0.3 into column 0 and smear the
      // edge. Frame pixels outside the image are left as constructed.
      if (u < 0 || v < 0 || u >= image.Width() || v >= image.Height()) continue;
      frame.Set(x, y, image.At(static_cast<int>(u), static_cast<int>(v)));
    }
  }
  return frame;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir, sheet, pngDir, framePngDir, fontDir = kDefaultFontDir;
  int frameW = 0, frameH = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "strobane-artwork: %s needs %s\n", arg.c_str(), what);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--out") {
      outDir = value("a folder");
    } else if (arg == "--contact-sheet") {
      sheet = value("a file name");
    } else if (arg == "--png") {
      pngDir = value("a folder");
    } else if (arg == "--frame-png") {
      framePngDir = value("a folder");
      const std::string size = value("a size WxH");
      if (std::sscanf(size.c_str(), "%dx%d", &frameW, &frameH) != 2 || frameW <= 0 || frameH <= 0) {
        std::fprintf(stderr, "strobane-artwork: bad frame size '%s'\n", size.c_str());
        return 2;
      }
    } else if (arg == "--fonts") {
      fontDir = value("a folder");
    } else if (arg == "--help" || arg == "-h") {
      Usage(stdout);
      return 0;
    } else {
      std::fprintf(stderr, "strobane-artwork: unknown option '%s'\n", arg.c_str());
      Usage(stderr);
      return 2;
    }
  }
  if (outDir.empty() && sheet.empty() && pngDir.empty() && framePngDir.empty()) {
    Usage(stderr);
    return 2;
  }

  try {
    const Fonts fonts(fontDir);
    const std::vector<Card>& cards = Cards();
    std::vector<InkImage> images;
    for (const Card& card : cards) images.push_back(Render(card, fonts));

    for (std::size_t i = 0; i < cards.size(); ++i) {
      const Card& card = cards[i];
      const InkImage& image = images[i];
      if (!outDir.empty()) {
        const std::string path = outDir + "/" + card.name + ".bmp";
        if (!WriteFile(path, EncodeBmp(image))) {
          std::fprintf(stderr, "strobane-artwork: cannot write %s\n", path.c_str());
          return 1;
        }
      }
      if (!pngDir.empty() && !WritePng(pngDir + "/" + card.name + ".png", image)) {
        std::fprintf(stderr, "strobane-artwork: cannot write a PNG into %s\n", pngDir.c_str());
        return 1;
      }
      if (!framePngDir.empty() &&
          !WritePng(framePngDir + "/" + card.name + ".png", PlaceOnFrame(card, image, frameW, frameH))) {
        std::fprintf(stderr, "strobane-artwork: cannot write a PNG into %s\n", framePngDir.c_str());
        return 1;
      }
      std::printf("%-10s %4d x %-4d ink %5.1f %%\n", card.name.c_str(), card.width, card.height,
                  image.InkFraction() * 100);
    }
    if (!sheet.empty() && !WriteContactSheet(sheet, cards, images, fonts)) {
      std::fprintf(stderr, "strobane-artwork: cannot write %s\n", sheet.c_str());
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "strobane-artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}

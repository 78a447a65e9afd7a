/*
 * Turns a laid-out view into a BGRX pixel buffer, which can then be written as a PNG. PaintDialog
 * checks the size, allocates the pixels and hands them to a Painter, whose canvas draws straight
 * into that buffer. The background and title bar go down first, then the node tree is walked with
 * each parent before its children, so children land on top. Frames are read as they stand, so
 * layout must have run before.
 */
#include "toolkit/dialog_painter.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "inkwell/png_writer.h"

namespace moxui {

namespace {

using inkwell::BrushP;
using inkwell::ColorRGBA;
using inkwell::PathP;
using inkwell::PenP;
using inkwell::Point;
using inkwell::Rect;
using inkwell::TextAlign;

// Maps a level of 0 to 255 onto the 0 to 1 range, fully opaque: Grey(236) is about 0.925 in each
// channel.
constexpr ColorRGBA Grey(int level) {
  return {static_cast<float>(level) / 255.0f, static_cast<float>(level) / 255.0f, static_cast<float>(level) / 255.0f,
          1.0f};
}

constexpr ColorRGBA kWindowBackground = Grey(236);
constexpr ColorRGBA kTitleBar = {58 / 255.0f, 63 / 255.0f, 74 / 255.0f, 1.0f};
constexpr ColorRGBA kTitleText = Grey(250);
constexpr ColorRGBA kText = Grey(20);
constexpr ColorRGBA kFrameLine = Grey(150);
constexpr ColorRGBA kControlEdge = Grey(90);
constexpr ColorRGBA kControlFace = Grey(252);
constexpr ColorRGBA kAcceptFace = {47 / 255.0f, 111 / 255.0f, 208 / 255.0f, 1.0f};
constexpr ColorRGBA kMissingPicture = Grey(128);
constexpr float kBaselineFromTop = 12;  // for the toolkit's 16-unit text line
constexpr float kLineHeight = 16;
constexpr float kCheckboxBox = 14;
constexpr float kCheckboxTextGap = 6;
constexpr float kGroupHeaderIndent = 10;

class Painter {
 public:
  // The canvas is given the raw address of the picture's pixels, so the vector must already have
  // its final size and must not be reallocated while the painter lives.
  Painter(inkwell::SupplierInterface& supplier, DialogPicture& picture)
      : supplier_(supplier),
        canvas_(supplier.NewBufferCanvas(picture.width, picture.height, picture.RowBytes(), inkwell::kPixelFormatBGRX,
                                         picture.pixels.data())) {
    if (canvas_) canvas_->SetCanvasFlag(true);
  }

  bool Ready() const { return static_cast<bool>(canvas_); }

  // Covers the whole picture, so it has to run before any node is painted. The title is centred on
  // the width with its baseline at 26 / 2 + 4 = 17.
  void Window(const UI_Dialog& view, float width, float height) {
    Fill({0, 0, width, height}, kWindowBackground);
    Fill({0, 0, width, kTitleBarHeight}, kTitleBar);
    canvas_->DrawText(DisplayText(view.GetTitle()).c_str(), {width / 2, kTitleBarHeight / 2 + 4}, kTextPixelSize,
                      kTitleText, TextAlign::kCenter, true);
  }

  // Frames are in view coordinates, which begin below the title bar, and hold a size where Rect
  // holds edges: y 10 with height 20 becomes top 36 and bottom 56. The first matching kind decides
  // the drawing; a node of another kind draws nothing itself, but its children are still visited.
  void Node(const UI_Node& node) {
    const UI_Rect& f = node.Frame();
    const Rect r{f.x, f.y + kTitleBarHeight, f.x + f.width, f.y + kTitleBarHeight + f.height};
    if (auto* group = dynamic_cast<const UI_GroupBox*>(&node)) {
      GroupBox(*group, r);
    } else if (auto* text = dynamic_cast<const UI_StaticText*>(&node)) {
      StaticText(*text, r);
    } else if (auto* swatch = dynamic_cast<const UI_Swatch*>(&node)) {
      Fill(r, swatch->ShownRGBA());
      Outline(r, kControlEdge, 1);
    } else if (auto* box = dynamic_cast<const UI_Checkbox*>(&node)) {
      Checkbox(*box, r);
    } else if (auto* image = dynamic_cast<const UI_StaticImage*>(&node)) {
      Picture(*image, r);
    } else if (auto* button = dynamic_cast<const UI_Button*>(&node)) {
      Button(*button, r);
    }
    // Child frames are already relative to the view and not to their parent, so no offset is
    // passed down.
    for (const auto& child : node.Children()) Node(*child);
  }

 private:
  void Fill(const Rect& r, const ColorRGBA& colour) {
    PathP path(supplier_);
    path->AddRect(r);
    BrushP brush(supplier_, colour);
    canvas_->FillPath(brush.get(), path.get(), 1);
  }

  // A one-unit line on pixel centres, inside the rectangle.
  void Outline(const Rect& r, const ColorRGBA& colour, float width) {
    PathP path(supplier_);
    // A stroke spreads to both sides of its path, so half the width is taken off each edge: edges
    // 10 and 20 with width 1 are stroked at 10.5 and 19.5, filling pixel columns 10 and 19.
    const float inset = width / 2;
    path->AddRect({r.left + inset, r.top + inset, r.right - inset, r.bottom - inset});
    PenP pen(supplier_, colour, width);
    canvas_->StrokePath(pen.get(), path.get());
  }

  // Centres a 16-unit text line in the rectangle and steps 12 down to its baseline, rounded to a
  // whole pixel. Top 36 and bottom 60 give 36 + 4 + 12 = 52.
  float Baseline(const Rect& r) const {
    return std::round(r.top + (r.bottom - r.top - kLineHeight) / 2 + kBaselineFromTop);
  }

  void Text(const std::string& key, Point origin, TextAlign align, const ColorRGBA& colour, bool bold = false) {
    canvas_->DrawText(DisplayText(key).c_str(), origin, kTextPixelSize, colour, align, bold);
  }

  // The order matters: the frame is stroked first, its top edge 8 units down at the middle of the
  // header line, then a gap is cleared in it, then the header is written into the gap.
  void GroupBox(const UI_GroupBox& group, const Rect& r) {
    const float lineY = r.top + kLineHeight / 2;
    Outline({r.left, lineY, r.right, r.bottom}, kFrameLine, 1);
    const std::string header = DisplayText(group.GetName());
    // Without a header the frame's top edge stays unbroken.
    if (header.empty()) return;
    // Measured as bold because it is drawn as bold; otherwise the gap would not fit the text. With
    // left edge 0 and a width of 50, the gap runs from 6 to 64, 4 units beyond the text on either
    // side.
    const float width = canvas_->MeasureText(header.c_str(), kTextPixelSize, true);
    Fill({r.left + kGroupHeaderIndent - 4, r.top, r.left + kGroupHeaderIndent + width + 4, r.top + kLineHeight},
         kWindowBackground);
    canvas_->DrawText(header.c_str(), {r.left + kGroupHeaderIndent, r.top + kBaselineFromTop}, kTextPixelSize, kText,
                      TextAlign::kLeft, true);
  }

  void StaticText(const UI_StaticText& text, const Rect& r) {
    // The anchor point moves with the alignment: the left edge, the middle or the right edge of
    // the rectangle.
    switch (text.GetTextAlignment()) {
      case TextAlignment::kLeft: Text(text.GetText(), {r.left, Baseline(r)}, TextAlign::kLeft, kText); break;
      case TextAlignment::kCenter:
        Text(text.GetText(), {(r.left + r.right) / 2, Baseline(r)}, TextAlign::kCenter, kText);
        break;
      case TextAlignment::kRight: Text(text.GetText(), {r.right, Baseline(r)}, TextAlign::kRight, kText); break;
    }
  }

  void Checkbox(const UI_Checkbox& box, const Rect& r) {
    // The 14-unit box is centred on the row's height and rounded, so that its edges stay sharp
    // when the spare height is odd.
    const float top = std::round(r.top + (r.bottom - r.top - kCheckboxBox) / 2);
    const Rect square{r.left, top, r.left + kCheckboxBox, top + kCheckboxBox};
    Fill(square, kControlFace);
    Outline(square, kControlEdge, 1);
    PenP mark(supplier_, kText, 2);
    PathP path(supplier_);
    // The marks are offsets inside the 14-unit square: a tick goes down to (6, 10) and up to (11,
    // 4), a mixed box gets a level bar at half height, and any other value leaves the square
    // empty.
    if (box.GetValue() == kCheckboxChecked) {
      path->MoveTo({square.left + 3, square.top + 7});
      path->LineTo({square.left + 6, square.top + 10});
      path->LineTo({square.left + 11, square.top + 4});
      canvas_->StrokePath(mark.get(), path.get());
    } else if (box.GetValue() == kCheckboxMixed) {
      path->MoveTo({square.left + 3, square.top + 7});
      path->LineTo({square.left + 11, square.top + 7});
      canvas_->StrokePath(mark.get(), path.get());
    }
    Text(box.GetText(), {r.left + kCheckboxBox + kCheckboxTextGap, Baseline(r)}, TextAlign::kLeft, kText);
  }

  void Picture(const UI_StaticImage& image, const Rect& r) {
    const inkwell::ImageP picture = image.RequestImage();
    // An image without a picture still shows its place as a grey block, and the outline is drawn
    // last in both cases so the picture cannot cover it.
    if (picture) {
      canvas_->DrawImage(picture.get(), r);
    } else {
      Fill(r, kMissingPicture);
    }
    Outline(r, kControlEdge, 1);
  }

  void Button(const UI_Button& button, const Rect& r) {
    // Only the accept role gets the blue face with light, bold text; every other role shares the
    // plain look.
    const bool accept = button.GetRole() == ButtonRole::kAccept;
    Fill(r, accept ? kAcceptFace : kControlFace);
    Outline(r, kControlEdge, 1);
    Text(button.GetTitle(), {(r.left + r.right) / 2, Baseline(r)}, TextAlign::kCenter, accept ? kTitleText : kText,
         accept);
  }

  inkwell::SupplierInterface& supplier_;
  inkwell::SharedPImpl<inkwell::CanvasInterface> canvas_;
};

}  // namespace

// The bytes lie blue, green, red, so they are put together in reverse: 208, 111, 47 reads as
// 0x2F6FD0. The fourth byte is ignored. Nothing is range-checked, so x and y must lie inside the
// picture.
uint32_t DialogPicture::PixelAt(int32_t x, int32_t y) const {
  const uint8_t* p = pixels.data() + static_cast<size_t>(y) * RowBytes() + 4 * static_cast<size_t>(x);
  return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

DialogPicture PaintDialog(const UI_Dialog& view, inkwell::SupplierInterface& supplier) {
  DialogPicture picture;
  const UI_Rect& frame = view.Frame();
  // Rounded up so that a fractional frame keeps its last partial pixel: a view 300.2 wide and
  // 100.5 high gives a picture of 301 x 127.
  const float width = std::ceil(frame.x + frame.width);
  const float height = std::ceil(frame.y + frame.height + kTitleBarHeight);
  constexpr auto kMaxSide = static_cast<float>(kMaxDialogPictureSide);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too. It
  // must come before the casts, since converting an out-of-range float to int32_t is undefined.
  // Zero sizes pass.
  if (!(width >= 0 && width <= kMaxSide && height >= 0 && height <= kMaxSide)) {
    std::ostringstream message;
    message << "a dialog picture of " << width << " x " << height << " pixels cannot be painted (at most "
            << kMaxDialogPictureSide << " a side)";
    throw std::length_error(message.str());
  }
  picture.width = static_cast<int32_t>(width);
  picture.height = static_cast<int32_t>(height);
  // The cast to size_t comes before the multiplication because the largest picture needs over four
  // billion bytes, more than int32_t can hold.
  picture.pixels.assign(static_cast<size_t>(picture.RowBytes()) * picture.height, 0);
  Painter painter(supplier, picture);
  // When the supplier gives no canvas, the caller gets a picture of the right size with every byte
  // zero, not an error.
  if (!painter.Ready()) return picture;
  painter.Window(view, static_cast<float>(picture.width), static_cast<float>(picture.height));
  painter.Node(view);
  return picture;
}

bool WriteDialogPng(const DialogPicture& picture, const std::string& path) {
  return inkwell::WriteBgrxPng(path.c_str(), picture.pixels.data(), picture.width, picture.height, picture.RowBytes());
}

}  // namespace moxui

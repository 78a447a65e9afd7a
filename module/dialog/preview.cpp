// The preview: the leader's frame at 7.6 s, drawn through the ordinary frame
// path at the preview control's size and copied top row first into memory
// that the preview's image shows.
#include <cstring>
#include <new>

#include "core/memory_recycler.h"
#include "dialog/leader_setup_dialog.h"
#include "frames/tpix_holders.h"
#include "requests/frame_request.h"

namespace strobane {

namespace {

// 228 / 30 s: second 7, frame slot 18, the numeral 4 with the sweep 0.6 round.
constexpr int32_t kPreviewFrameTime = 228;
constexpr int32_t kPreviewTimeScale = 30;
constexpr int32_t kBytesPerPixel = 4;

}  // namespace

void LeaderSetupDialog::RefreshPreview() {
  if (!previewControl) return;
  moxui::UI_Rect bounds;
  previewControl->GetBounds(&bounds);
  const auto width = static_cast<int32_t>(bounds.width);
  const auto height = static_cast<int32_t>(bounds.height);

  const TPixReference frame = NewTPix(width, height);
  // No frame: the preview stays as it was.
  if (!frame) return;
  FrameRequest request{};
  request.destination = tpixGetPixels(frame.get());
  request.frame = frame.get();
  request.frameTime = kPreviewFrameTime;
  request.timeScale = kPreviewTimeScale;
  // When drawing fails the preview shows what the frame holds.
  RequestFrame(services, &request, settings);

  {
    const TPixPixelLock locked(frame.get());
    previewPicture.reset();
    const size_t rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    const size_t needed = rowBytes * static_cast<size_t>(height);
    if (previewBuffer.size < needed) {
      moxcore::utility::MemoryRecycler::Recycle(previewBuffer.memory, previewBuffer.size);
      previewBuffer = PreviewBuffer{};
      try {
        size_t given = 0;
        void* memory = moxcore::utility::MemoryRecycler::Allocate(needed, given);
        previewBuffer = PreviewBuffer{memory, given};
      } catch (const std::bad_alloc&) {
        // No picture until a later refresh gets memory.
      }
    }
    if (previewBuffer.size >= needed && height > 0 && locked.pixels() != nullptr) {
      auto* destination = static_cast<uint8_t*>(previewBuffer.memory);
      for (int32_t k = 0; k < height; ++k) {
        const uint8_t* source = locked.pixels() + static_cast<ptrdiff_t>(locked.rowBytes()) * (height - 1 - k);
        std::memcpy(destination + rowBytes * static_cast<size_t>(k), source, rowBytes);
      }
    }
  }

  if (previewBuffer.size >= static_cast<size_t>(width) * kBytesPerPixel * static_cast<size_t>(height) &&
      previewBuffer.memory != nullptr && GetDrawSupplier() != nullptr) {
    previewPicture.reset(GetDrawSupplier()->NewBufferImage(
        width, height, width * kBytesPerPixel, moxui::inkwell::kPixelFormatBGRX, previewBuffer.memory, nullptr));
  }
}

}  // namespace strobane

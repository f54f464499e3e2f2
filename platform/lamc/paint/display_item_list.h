#ifndef LAMC_PAINT_DISPLAY_ITEM_LIST_H_
#define LAMC_PAINT_DISPLAY_ITEM_LIST_H_

#include <stddef.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/memory/ref_counted.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_deferred_display_list.h"
#include "kelvar/core/kv_paint.h"
#include "lamc/paint/image_provider.h"
#include "lamc/paint/paint_image.h"
#include "lamc/paint/paint_op_buffer.h"

namespace lamc {

// The recorded drawing of a layer's content, in its content space: an
// ordered list of items, each either a block of canvas calls or one draw of
// a paint image whose frame is chosen when the list is rastered. Each item
// stands alone: canvas state (matrix, clip, saves) set inside one block does
// not reach the next item. Recorded on one thread, then finalized and
// shared read-only; one raster at a time per list.
class DisplayItemList : public base::RefCountedThreadSafe<DisplayItemList> {
 public:
  DisplayItemList();
  DisplayItemList(const DisplayItemList&) = delete;
  DisplayItemList& operator=(const DisplayItemList&) = delete;

  // Starts a block: the returned canvas records until EndPaint. CHECKs that
  // no block is open and the list is not finalized.
  KvCanvas* StartPaint();
  // Ends the open block (CHECKed); a block without calls adds no item.
  void EndPaint();

  // Records a draw of |image|'s |src_rect| into |dst_rect|. Without an
  // image provider the raster draws frame |frame_index| of the image.
  void DrawImageRect(const PaintImage& image,
                     const KvRect& src_rect,
                     const KvRect& dst_rect,
                     const KvSamplingOptions& sampling,
                     const KvPaint* paint = nullptr,
                     size_t frame_index = PaintImage::kDefaultFrameIndex);

  // Ends recording (CHECKs that no block is open); only a finalized list
  // can be rastered.
  void Finalize();
  bool finalized() const { return finalized_; }

  // Plays the items back onto |canvas| under its current matrix and clip;
  // the canvas state is restored afterwards. |image_provider|, when given,
  // chooses each image's content; a null result skips that draw.
  void Raster(KvCanvas* canvas, ImageProvider* image_provider = nullptr) const;

  size_t item_count() const { return items_.size(); }
  // Canvas calls recorded in blocks, plus one per image draw.
  size_t TotalOpCount() const;
  bool has_images() const { return image_count_ > 0; }
  // The paint images drawn, in recording order (with repeats).
  std::vector<PaintImage> GetPaintImages() const;

 private:
  friend class base::RefCountedThreadSafe<DisplayItemList>;
  ~DisplayItemList();

  struct ImageItem {
    DrawImage draw_image;
    KvRect dst_rect;
    std::optional<KvPaint> paint;
  };
  struct Item {
    std::unique_ptr<PaintOpBuffer> ops;
    std::optional<ImageItem> image;
  };

  void RasterImage(KvCanvas* canvas, const ImageItem& item, ImageProvider* provider) const;

  std::vector<Item> items_;
  // The block being recorded.
  std::unique_ptr<PaintOpBuffer> open_block_;
  bool painting_ = false;
  bool finalized_ = false;
  size_t image_count_ = 0;
};

}  // namespace lamc

#endif  // LAMC_PAINT_DISPLAY_ITEM_LIST_H_

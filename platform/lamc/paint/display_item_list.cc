/*
 * Records drawing as an ordered list of items, each a block of paint ops or a single image draw,
 * and plays them onto a canvas in that order. StartPaint and EndPaint bracket a block, image draws
 * go between blocks, and Raster may run only after Finalize; the CHECKs enforce this. Image draws,
 * being items of their own, can get their pixels from an ImageProvider at raster time.
 */
#include "lamc/paint/display_item_list.h"

#include <utility>

#include "base/check.h"
#include "lamc/paint/paint_op_buffer.h"

namespace lamc {

DisplayItemList::DisplayItemList() = default;
DisplayItemList::~DisplayItemList() = default;

KvCanvas* DisplayItemList::StartPaint() {
  CHECK(!finalized_) << "recording into a finalized display list";
  CHECK(!painting_) << "StartPaint while a block is open";
  painting_ = true;
  // The returned canvas is for use until EndPaint, which finishes this buffer and moves it out.
  open_block_ = std::make_unique<PaintOpBuffer>();
  return open_block_->StartRecording();
}

void DisplayItemList::EndPaint() {
  CHECK(painting_) << "EndPaint without StartPaint";
  painting_ = false;
  open_block_->FinishRecording();
  std::unique_ptr<PaintOpBuffer> ops = std::move(open_block_);
  // An empty block adds no item; its buffer is released on return.
  if (ops->empty())
    return;
  // An item has either ops or an image set, and the other methods tell the two kinds apart by
  // that.
  items_.push_back(Item{std::move(ops), std::nullopt});
}

void DisplayItemList::DrawImageRect(const PaintImage& image,
                                    const KvRect& src_rect,
                                    const KvRect& dst_rect,
                                    const KvSamplingOptions& sampling,
                                    const KvPaint* paint,
                                    size_t frame_index) {
  CHECK(!finalized_) << "recording into a finalized display list";
  CHECK(!painting_) << "image draws go between blocks";
  ImageItem item{DrawImage{image, src_rect, sampling, frame_index}, dst_rect, std::nullopt};
  // Without a paint the field stays nullopt, and RasterImage passes null on to the canvas.
  if (paint)
    item.paint = *paint;
  items_.push_back(Item{nullptr, std::move(item)});
  ++image_count_;
}

void DisplayItemList::Finalize() {
  CHECK(!painting_) << "Finalize while a block is open";
  finalized_ = true;
}

void DisplayItemList::Raster(KvCanvas* canvas, ImageProvider* image_provider) const {
  CHECK(finalized_) << "rastering a display list that is still recording";
  CHECK(canvas);
  for (const Item& item : items_) {
    if (item.ops)
      item.ops->Playback(canvas, PlaybackParams());
    else
      RasterImage(canvas, *item.image, image_provider);
  }
}

void DisplayItemList::RasterImage(KvCanvas* canvas,
                                  const ImageItem& item,
                                  ImageProvider* provider) const {
  const DrawImage& draw = item.draw_image;
  KvRect src = draw.src_rect;
  KvSamplingOptions sampling = draw.sampling;
  kv_sp<KvImage> image;
  if (provider) {
    DecodedDrawImage decoded = provider->GetRasterContent(draw);
    image = std::move(decoded.image);
    const float sx = decoded.scale_adjustment.width();
    const float sy = decoded.scale_adjustment.height();
    // The offset comes before the scale: left 10 with offset 2 and scale 0.5 gives 6, while
    // scaling first would give 7. The destination stays as recorded.
    src = KvRect::MakeLTRB((src.left() + decoded.src_rect_offset.x()) * sx,
                           (src.top() + decoded.src_rect_offset.y()) * sy,
                           (src.right() + decoded.src_rect_offset.x()) * sx,
                           (src.bottom() + decoded.src_rect_offset.y()) * sy);
    sampling = decoded.sampling;
  } else {
    // Without a provider, the source rect and sampling are used as recorded.
    image = draw.paint_image.GetKvImageForFrame(draw.frame_index);
  }
  // A draw with no image is skipped, and the rest of the list still plays.
  if (!image)
    return;
  canvas->drawImageRect(image, src, item.dst_rect, sampling, item.paint ? &*item.paint : nullptr,
                        KvCanvas::kStrict_SrcRectConstraint);
}

size_t DisplayItemList::TotalOpCount() const {
  size_t count = 0;
  for (const Item& item : items_)
    count += item.ops ? item.ops->size() : 1;
  return count;
}

std::vector<PaintImage> DisplayItemList::GetPaintImages() const {
  std::vector<PaintImage> images;
  // image_count_ grows with each image item, so the vector is filled without reallocating. An
  // image drawn twice is listed twice.
  images.reserve(image_count_);
  for (const Item& item : items_) {
    if (item.image)
      images.push_back(item.image->draw_image.paint_image);
  }
  return images;
}

}  // namespace lamc

#include "gpu/shared_image_representation_factory.h"

#include <gtest/gtest.h>
#include <string.h>

#include <memory>
#include <optional>
#include <vector>

#include "gpu/shared_image_usage.h"
#include "kelvar/core/kv_color.h"

namespace gpu {
namespace {

class KelvarImageRepresentationTest : public testing::Test {
 protected:
  Mailbox Register(gfx::BufferFormat format, gfx::Size size, uint32_t usage = 0) {
    const Mailbox mailbox = Mailbox::GenerateForSharedImage();
    SharedImageInfo info;
    info.format = format;
    info.size = size;
    info.usage = usage;
    EXPECT_TRUE(manager_.Register(mailbox, info));
    return mailbox;
  }

  SharedImageManager manager_{/*thread_safe=*/true};
  SharedImageRepresentationFactory factory_{&manager_, nullptr};
};

// Reads share an image, a write has it alone, and each access ends with its
// scope; nothing can be read before a write ended.
TEST_F(KelvarImageRepresentationTest, ReadsShareAndAWriteExcludes) {
  const Mailbox mailbox = Register(gfx::BufferFormat::RGBA_8888, gfx::Size(4, 2));
  std::unique_ptr<KelvarImageRepresentation> writer = factory_.ProduceKelvar(mailbox);
  std::unique_ptr<KelvarImageRepresentation> reader = factory_.ProduceKelvar(mailbox);
  ASSERT_TRUE(writer && reader);
  EXPECT_EQ(mailbox, reader->mailbox());
  EXPECT_EQ(gfx::Size(4, 2), reader->info().size);

  EXPECT_FALSE(reader->BeginScopedReadAccess()) << "never written";
  {
    auto write = writer->BeginScopedWriteAccess();
    ASSERT_TRUE(write);
    ASSERT_EQ(4, write->bitmap()->width());
    ASSERT_EQ(2, write->bitmap()->height());
    EXPECT_EQ(kRGBA_8888_KvColorType, write->bitmap()->colorType());
    EXPECT_EQ(0u, *write->bitmap()->getAddr32(3, 1)) << "a new store is transparent";
    *write->bitmap()->getAddr32(3, 1) = 0x80402010u;
    EXPECT_FALSE(writer->BeginScopedWriteAccess());
    EXPECT_FALSE(reader->BeginScopedReadAccess());
  }
  {
    auto first = reader->BeginScopedReadAccess();
    auto second = writer->BeginScopedReadAccess();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(0x80402010u, *first->bitmap().getAddr32(3, 1));
    EXPECT_FALSE(writer->BeginScopedWriteAccess());
    first.reset();
    EXPECT_FALSE(writer->BeginScopedWriteAccess()) << "one read is still open";
  }
  // The second write keeps the first one's contents.
  auto write = writer->BeginScopedWriteAccess();
  ASSERT_TRUE(write);
  EXPECT_EQ(0x80402010u, *write->bitmap()->getAddr32(3, 1));
}

// An open access keeps the contents of an image that is unregistered and of
// a representation that is gone; a gone image gives no representation.
TEST_F(KelvarImageRepresentationTest, AccessOutlivesTheImageAndItsRepresentation) {
  const Mailbox mailbox = Register(gfx::BufferFormat::BGRA_8888, gfx::Size(2, 2));
  EXPECT_FALSE(factory_.ProduceKelvar(Mailbox::GenerateForSharedImage()));
  std::unique_ptr<KelvarImageRepresentation> image = factory_.ProduceKelvar(mailbox);
  ASSERT_TRUE(image);
  auto write = image->BeginScopedWriteAccess();
  ASSERT_TRUE(write);
  EXPECT_EQ(kBGRA_8888_KvColorType, write->bitmap()->colorType());
  write->bitmap()->eraseColor(KV_ColorRED);
  image.reset();
  ASSERT_TRUE(manager_.Unregister(mailbox));
  EXPECT_FALSE(factory_.ProduceKelvar(mailbox));
  EXPECT_EQ(KV_ColorRED, write->bitmap()->getColor(1, 1));
  write.reset();
}

// Images without a pixel layout here, or without pixels, cannot be written.
TEST_F(KelvarImageRepresentationTest, NoStoreNoWrite) {
  const struct {
    gfx::BufferFormat format;
    gfx::Size size;
    bool writable;
  } cases[] = {
      {gfx::BufferFormat::RGBX_8888, gfx::Size(1, 1), true},
      {gfx::BufferFormat::BGRX_8888, gfx::Size(1, 1), true},
      {gfx::BufferFormat::YUV_420_BIPLANAR, gfx::Size(2, 2), true},
      {gfx::BufferFormat::RGBA_F16, gfx::Size(2, 2), true},
      {gfx::BufferFormat::RGBA_1010102, gfx::Size(2, 2), true},
      {gfx::BufferFormat::BGR_565, gfx::Size(2, 2), false},
      {gfx::BufferFormat::RGBA_8888, gfx::Size(0, 3), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    std::unique_ptr<KelvarImageRepresentation> image =
        factory_.ProduceKelvar(Register(c.format, c.size));
    ASSERT_TRUE(image);
    EXPECT_EQ(c.writable, image->BeginScopedWriteAccess() != nullptr);
    EXPECT_EQ(c.writable, image->BeginScopedReadAccess() != nullptr);
  }
}

// A YUV image keeps one store per plane, chroma at half size rounded up,
// and each plane's contents are read as they were written.
TEST_F(KelvarImageRepresentationTest, MultiPlaneImagesHoldAStorePerPlane) {
  const gfx::Size size(5, 3);
  const gfx::Size half(3, 2);
  const struct {
    gfx::BufferFormat format;
    std::vector<SharedImagePlaneLayout> planes;
  } cases[] = {
      {gfx::BufferFormat::YVU_420,
       {{kAlpha_8_KvColorType, size}, {kAlpha_8_KvColorType, half}, {kAlpha_8_KvColorType, half}}},
      {gfx::BufferFormat::YUV_420_BIPLANAR,
       {{kAlpha_8_KvColorType, size}, {kR8G8_unorm_KvColorType, half}}},
      {gfx::BufferFormat::YUVA_420_TRIPLANAR,
       {{kAlpha_8_KvColorType, size},
        {kR8G8_unorm_KvColorType, half},
        {kAlpha_8_KvColorType, size}}},
      {gfx::BufferFormat::P010, {{kA16_unorm_KvColorType, size}, {kR16G16_unorm_KvColorType, half}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    EXPECT_EQ(SharedImagePlaneLayouts(c.format, size), c.planes);
    std::unique_ptr<KelvarImageRepresentation> image = factory_.ProduceKelvar(Register(c.format, size));
    {
      auto write = image->BeginScopedWriteAccess();
      ASSERT_TRUE(write);
      ASSERT_EQ(write->plane_count(), static_cast<int>(c.planes.size()));
      for (int plane = 0; plane < write->plane_count(); ++plane) {
        const KvBitmap* store = write->bitmap(plane);
        EXPECT_EQ(store->colorType(), c.planes[plane].color_type);
        EXPECT_EQ(gfx::Size(store->width(), store->height()), c.planes[plane].size);
        memset(store->getAddr(0, store->height() - 1), 10 + plane, store->rowBytes());
      }
    }
    auto read = image->BeginScopedReadAccess();
    ASSERT_TRUE(read);
    for (int plane = 0; plane < read->plane_count(); ++plane) {
      const KvBitmap& store = read->bitmap(plane);
      EXPECT_EQ(*static_cast<const uint8_t*>(store.getAddr(store.width() - 1, store.height() - 1)),
                10 + plane);
      // Each plane is a texture of the 2D library while the read is open.
      EXPECT_TRUE(read->backend_texture(plane).isValid());
      ASSERT_TRUE(read->promise_texture(plane));
      EXPECT_EQ(read->promise_texture(plane)->store().width(), store.width());
    }
    EXPECT_DEATH(read->bitmap(read->plane_count()), "no plane");
  }
  EXPECT_TRUE(SharedImagePlaneLayouts(gfx::BufferFormat::YUV_420_BIPLANAR, gfx::Size()).empty());
}

// Reads of an image with concurrent read-write usage let its maker write
// meanwhile, into the pixels they read; other images keep writes out.
TEST_F(KelvarImageRepresentationTest, ConcurrentReadWriteImagesTakeWritesUnderOpenReads) {
  for (bool concurrent : {false, true}) {
    SCOPED_TRACE(concurrent);
    std::unique_ptr<KelvarImageRepresentation> image = factory_.ProduceKelvar(
        Register(gfx::BufferFormat::RGBA_8888, gfx::Size(2, 2),
                 concurrent ? kSharedImageUsageConcurrentReadWrite : 0u));
    EXPECT_EQ(image->SupportsMultipleConcurrentReadAccess(), concurrent);
    ASSERT_TRUE(image->BeginScopedWriteAccess());
    auto read = image->BeginScopedReadAccess();
    ASSERT_TRUE(read);
    auto write = image->BeginScopedWriteAccess();
    EXPECT_EQ(write != nullptr, concurrent);
    if (!write)
      continue;
    write->bitmap()->eraseColor(KV_ColorRED);
    EXPECT_EQ(read->bitmap().getColor(1, 1), KV_ColorRED);
    // Still one writer at a time, and no new read during the write.
    EXPECT_FALSE(image->BeginScopedWriteAccess());
    EXPECT_FALSE(image->BeginScopedReadAccess());
  }
}

}  // namespace
}  // namespace gpu

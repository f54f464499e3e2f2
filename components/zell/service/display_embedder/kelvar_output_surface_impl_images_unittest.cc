// The GPU output surface draws each kind of client resource (shared images
// of one or more planes, legacy mailbox textures, kept reads, raw-draw
// tiles), render pass images and fallbacks as the software renderer draws
// the same pixels.

#include "components/zell/service/display_embedder/test/kelvar_output_surface_impl_test_base.h"
#include "zell_common/quads/texture_draw_quad.h"

namespace zell {
namespace {

// A client's texture is drawn from the shared image it lent only when that
// client made it for the display to read at the resource's size; anything
// else draws the opaque white fallback, never another image's pixels.
TEST_F(KelvarOutputSurfaceImplTest, ClientTexturesDrawOnlyImagesTheirClientMadeForTheDisplay) {
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  const KvBitmap pixels = QuadrantTexturePixels();
  KvBitmap wide;
  wide.allocN32Pixels(kTexture * 2, kTexture);
  wide.eraseColor(KV_ColorRED);
  const uint32_t kRead = gpu::kSharedImageUsageDisplayRead;
  struct Case {
    const char* name;
    uint32_t lender;  // 0: a child without a surface
    std::optional<uint32_t> maker;
    uint32_t usage;
    bool registered;
    const KvBitmap* contents;
    bool drawn;
  } cases[] = {
      {"the lender's own image", kClient, kClient, kRead, true, &pixels, true},
      {"a second client's image", kClient, kOtherClient, kRead, true, &pixels, false},
      {"an image of the GPU process", kClient, std::nullopt, kRead, true, &pixels, false},
      {"no display read usage", kClient, kClient, gpu::kSharedImageUsageRaster, true, &pixels,
       false},
      {"another size", kClient, kClient, kRead, true, &wide, false},
      {"a missing mailbox", kClient, kClient, kRead, false, &pixels, false},
      {"a lender without a surface", 0, kClient, kRead, true, &pixels, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    if (c.registered)
      RegisterImage(images, mailbox, c.maker, c.usage, *c.contents);
    const int child =
        gpu_provider_.CreateChild(base::BindRepeating([](std::vector<ReturnedResource>) {}),
                                  c.lender ? ClientSurface(c.lender) : SurfaceId());
    TransferableResource resource = TransferableResource::MakeGpu(
        mailbox, 0x0DE1, gpu::SyncToken(), gfx::Size(kTexture, kTexture),
        SharedImageFormat::SinglePlane(RGBA_8888), false);
    resource.id = ResourceId::FromUnsafeValue(1);
    gpu_provider_.ReceiveFromChild(child, {resource});
    const ResourceId id = gpu_provider_.GetChildToParentMap(child).at(resource.id);
    auto scene = [id](AggregatedRenderPassList* passes) {
      AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
      root->has_transparent_background = false;
      AddTextureQuad(root, gfx::Rect(8, 8, 32, 32), id);
      AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
    };
    DrawGpu(scene);
    const KvBitmap gpu = ReadBackbuffer();
    ASSERT_EQ(gpu.width(), kSize);
    if (c.drawn) {
      // The same pixels as the software renderer draws from shared memory.
      const ResourceId software_id = software_.LendBitmap(pixels);
      ASSERT_TRUE(software_id);
      EXPECT_EQ(CountApartFromSoftware(gpu, [&](AggregatedRenderPassList* passes) {
                  AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
                  root->has_transparent_background = false;
                  AddTextureQuad(root, gfx::Rect(8, 8, 32, 32), software_id);
                  AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
                }),
                0);
      EXPECT_EQ(gpu.getColor(12, 12), KV_ColorRED);
    } else {
      EXPECT_EQ(gpu.getColor(12, 12), KV_ColorWHITE);
      EXPECT_EQ(gpu.getColor(36, 36), KV_ColorWHITE);
    }
    EXPECT_EQ(gpu.getColor(4, 4), KV_ColorBLACK);
    gpu_provider_.DestroyChild(child);
    images->Unregister(mailbox);
  }
}

// A client's multi-plane image (NV12, three-plane YV12, NV12 with alpha,
// P010) is read plane by plane and drawn as the software renderer draws
// the same samples decoded; a resource whose format does not match its
// image's planes draws the fallback and reads nothing of it.
TEST_F(KelvarOutputSurfaceImplTest, MultiPlaneClientImagesDrawAsTheSoftwarePathDraws) {
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  const gfx::Size size(21, 13);  // odd, so the chroma planes round up
  const int child = gpu_provider_.CreateChild(
      base::BindRepeating([](std::vector<ReturnedResource>) {}), ClientSurface(kClient));
  uint32_t next_id = 1;
  // Lends the image of `mailbox` as a resource of `format`.
  auto lend = [&](const gpu::Mailbox& mailbox, SharedImageFormat format) {
    TransferableResource resource =
        TransferableResource::MakeGpu(mailbox, 0x0DE1, gpu::SyncToken(), size, format, false);
    resource.color_space = YuvTestColorSpace();
    resource.id = ResourceId::FromUnsafeValue(next_id++);
    gpu_provider_.ReceiveFromChild(child, {resource});
    return gpu_provider_.GetChildToParentMap(child).at(resource.id);
  };
  auto scene = [](ResourceId id) {
    return [id](AggregatedRenderPassList* passes) {
      AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
      root->has_transparent_background = false;
      AddTextureQuad(root, gfx::Rect(8, 8, 21, 13), id);
      AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
    };
  };
  std::vector<gpu::Mailbox> mailboxes;
  for (const YuvImageCase& c : YuvImageCases()) {
    SCOPED_TRACE(c.name);
    mailboxes.push_back(gpu::Mailbox::GenerateForSharedImage());
    ASSERT_TRUE(RegisterYuvImage(images, mailboxes.back(), kClient, c, size));
    DrawGpu(scene(lend(mailboxes.back(), c.format)));
    const KvBitmap gpu = ReadBackbuffer();
    ASSERT_EQ(gpu.width(), kSize);
    const ResourceId software_id = software_.LendBitmap(YuvReferencePixels(c, size));
    ASSERT_TRUE(software_id);
    EXPECT_EQ(CountApartFromSoftware(gpu, scene(software_id)), 0);
    EXPECT_NE(gpu.getColor(9, 9), KV_ColorWHITE);
  }
  const std::vector<YuvImageCase> cases = YuvImageCases();
  struct Mismatch {
    const char* name;
    size_t image;  // index into the cases above
    SharedImageFormat format;
  } mismatches[] = {
      {"NV12 resource over a P010 image", 3, cases[0].format},
      {"YV12 resource over an NV12 image", 0, cases[1].format},
      {"NV12 with alpha over an NV12 image", 0, cases[2].format},
      {"RGBA resource over an NV12 image", 0, SharedImageFormat::SinglePlane(RGBA_8888)},
  };
  for (const Mismatch& m : mismatches) {
    SCOPED_TRACE(m.name);
    DrawGpu(scene(lend(mailboxes[m.image], m.format)));
    const KvBitmap gpu = ReadBackbuffer();
    ASSERT_EQ(gpu.width(), kSize);
    EXPECT_EQ(gpu.getColor(9, 9), KV_ColorWHITE);
    EXPECT_EQ(gpu.getColor(27, 19), KV_ColorWHITE);
  }
  gpu_provider_.DestroyChild(child);
  for (const gpu::Mailbox& mailbox : mailboxes)
    images->Unregister(mailbox);
}

// A pass drawn as an image shows what it was last painted with: a repaint
// of its backing is seen by the next frame that draws it.
TEST_F(KelvarOutputSurfaceImplTest, RenderPassImagesShowTheirLatestPaint) {
  for (KvColor color : {KV_ColorRED, KV_ColorBLUE, KV_ColorGREEN}) {
    auto scene = [color](AggregatedRenderPassList* passes) {
      AggregatedRenderPass* child = AddRenderPass(passes, 2, gfx::Rect(32, 32));
      AddSolidColorQuad(child, gfx::Rect(32, 32), color);
      AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
      root->has_transparent_background = false;
      AddRenderPassQuad(root, gfx::Rect(32, 32), 2, gfx::Transform::MakeTranslation(8, 8));
      AddRenderPassQuad(root, gfx::Rect(32, 32), 2, gfx::Transform::MakeTranslation(30, 30));
      AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorWHITE);
    };
    EXPECT_EQ(DrawBothAndCountMismatches(scene), 0);
    EXPECT_EQ(ReadBackbuffer().getColor(60, 60), color);
  }
}

// A resource whose image cannot be read is drawn from textures of opaque
// white (luma), grey chroma and white alpha, of one texel each whatever
// size the resource declares.
TEST_F(KelvarOutputSurfaceImplTest, FallbackTexturesAreWhiteWithGreyChroma) {
  using PlaneConfig = SharedImageFormat::PlaneConfig;
  auto yuv = [](PlaneConfig config) {
    return SharedImageFormat::MultiPlane(config, SharedImageFormat::Subsampling::k420,
                                         SharedImageFormat::ChannelFormat::k8);
  };
  struct Case {
    SharedImageFormat format;
    std::vector<KvColor> planes;
  } cases[] = {
      {SharedImageFormat::SinglePlane(RGBA_8888), {0xFFFFFFFF}},
      {yuv(PlaneConfig::kY_UV), {0xFFFFFFFF, 0xFF808080}},
      {yuv(PlaneConfig::kY_V_U), {0xFFFFFFFF, 0xFF808080, 0xFF808080}},
      {yuv(PlaneConfig::kY_UV_A), {0xFFFFFFFF, 0xFF808080, 0xFFFFFFFF}},
  };
  for (const Case& c : cases) {
    const SharedImageFormat& format = c.format;
    std::unique_ptr<ExternalUseClient::ImageContext> context = output_surface_->CreateImageContext(
        gpu::MailboxHolder(gpu::Mailbox::GenerateForSharedImage(), gpu::SyncToken(), 0x0DE1),
        gfx::Size(4096, 2048), format, false, std::nullopt, nullptr, false);
    output_surface_->MakePromiseKvImage(context.get(), gfx::ColorSpace::CreateREC709());
    ASSERT_TRUE(context->image());
    ASSERT_EQ(context->backend_formats().size(), c.planes.size());
    auto* impl = static_cast<ImageContextImpl*>(context.get());
    std::vector<KvColor> colors;
    std::vector<gfx::Size> sizes;
    gpu_.RunOnGpuThread(base::BindLambdaForTesting([&] {
      impl->BeginAccess(gpu_.context_state().get(), nullptr, nullptr, nullptr, nullptr);
      for (const ZkxBackendTexture& texture : impl->fallback_textures()) {
        const KvBitmap store = texture.store();
        // Single-channel planes hold their value in alpha.
        const KvColor color = store.getColor(0, 0);
        colors.push_back(
            store.colorType() == kAlpha_8_KvColorType
                ? KvColorSetARGB(255, KvColorGetA(color), KvColorGetA(color), KvColorGetA(color))
                : KvColorSetARGB(255, KvColorGetR(color), KvColorGetG(color), KvColorGetG(color)));
        sizes.push_back(gfx::Size(store.width(), store.height()));
      }
      impl->EndAccess();
    }));
    EXPECT_EQ(colors, c.planes);
    ASSERT_EQ(sizes.size(), c.planes.size());
    for (const gfx::Size& plane_size : sizes)
      EXPECT_EQ(plane_size, gfx::Size(1, 1));
    output_surface_->ReleaseImageContexts([&] {
      std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> list;
      list.push_back(std::move(context));
      return list;
    }());
  }
  ReadBackbuffer();
}

// A fallback declaring the largest size, of one plane or several, draws
// its white over the whole of its quads: the texture scaled down whole, and
// its far corner alone with linear filtering.
TEST_F(KelvarOutputSurfaceImplTest, FallbacksOfTheLargestSizeDrawWhiteOverTheirWholeQuads) {
  using PlaneConfig = SharedImageFormat::PlaneConfig;
  auto yuv = [](PlaneConfig config) {
    return SharedImageFormat::MultiPlane(config, SharedImageFormat::Subsampling::k420,
                                         SharedImageFormat::ChannelFormat::k8);
  };
  const int child = gpu_provider_.CreateChild(
      base::BindRepeating([](std::vector<ReturnedResource>) {}), ClientSurface(kClient));
  const SharedImageFormat formats[] = {SharedImageFormat::SinglePlane(RGBA_8888),
                                       yuv(PlaneConfig::kY_UV), yuv(PlaneConfig::kY_V_U),
                                       yuv(PlaneConfig::kY_UV_A)};
  uint32_t next_id = 1;
  for (const SharedImageFormat& format : formats) {
    SCOPED_TRACE(next_id);
    // A mailbox that names no image.
    TransferableResource resource =
        TransferableResource::MakeGpu(gpu::Mailbox::GenerateForSharedImage(), 0x0DE1,
                                      gpu::SyncToken(), gfx::Size(16384, 16384), format, false);
    resource.color_space = YuvTestColorSpace();
    resource.id = ResourceId::FromUnsafeValue(next_id++);
    gpu_provider_.ReceiveFromChild(child, {resource});
    const ResourceId id = gpu_provider_.GetChildToParentMap(child).at(resource.id);
    DrawGpu([id](AggregatedRenderPassList* passes) {
      AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
      root->has_transparent_background = false;
      AddTextureQuad(root, gfx::Rect(4, 4, 24, 24), id);
      AddTextureQuad(root, gfx::Rect(36, 36, 24, 24), id);
      auto* corner = static_cast<TextureDrawQuad*>(root->quad_list.back());
      corner->uv_top_left = gfx::PointF(0.75f, 0.75f);
      corner->nearest_neighbor = false;
      AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
    });
    const KvBitmap gpu = ReadBackbuffer();
    ASSERT_EQ(gpu.width(), kSize);
    for (const auto& [x, y] :
         {std::pair{5, 5}, std::pair{27, 27}, std::pair{37, 37}, std::pair{59, 59}}) {
      EXPECT_EQ(gpu.getColor(x, y), KV_ColorWHITE) << x << "," << y;
    }
    EXPECT_EQ(gpu.getColor(2, 2), KV_ColorBLACK);
    EXPECT_EQ(gpu.getColor(32, 32), KV_ColorBLACK);
  }
  gpu_provider_.DestroyChild(child);
}

// Three single-plane resources make one promise image of their planes:
// each is opened at replay and read as one plane (the identity matrix
// passes Y, U and V through as red, green and blue).
TEST_F(KelvarOutputSurfaceImplTest, YUVImagesReadOnePlaneFromEachContext) {
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  DrawGpu(SolidScene);
  const uint8_t values[] = {200, 60, 120};
  const gfx::Size sizes[] = {gfx::Size(8, 8), gfx::Size(4, 4), gfx::Size(4, 4)};
  // A point of a stream that is not registered counts as released.
  const gpu::SyncToken token(gpu::CommandBufferNamespace::kInProcess,
                             gpu::CommandBufferId::FromUnsafeValue(99), 1);
  std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
  std::vector<ExternalUseClient::ImageContext*> planes;
  for (int i = 0; i < 3; ++i) {
    const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    KvBitmap plane;
    plane.allocPixels(KvImageInfo::MakeA8(sizes[i].width(), sizes[i].height()));
    memset(plane.getPixels(), values[i], plane.computeByteSize());
    gpu::SharedImageInfo info;
    info.format = gfx::BufferFormat::R_8;
    info.size = sizes[i];
    info.usage = gpu::kSharedImageUsageDisplayRead;
    ASSERT_TRUE(images->Register(mailbox, info, kClient));
    {
      auto image = gpu::SharedImageRepresentationFactory(images, nullptr).ProduceKelvar(mailbox);
      auto access = image->BeginScopedWriteAccess();
      ASSERT_TRUE(access);
      ASSERT_TRUE(plane.readPixels(access->bitmap()->pixmap(), 0, 0));
    }
    contexts.push_back(output_surface_->CreateImageContext(
        gpu::MailboxHolder(mailbox, i == 1 ? gpu::SyncToken() : token, 0x0DE1), sizes[i],
        SharedImageFormat::SinglePlane(RED_8), false, std::nullopt, nullptr, false));
    contexts.back()->set_client_id(kClient);
    planes.push_back(contexts.back().get());
  }
  KvCanvas* canvas = output_surface_->BeginPaintCurrentFrame();
  ASSERT_TRUE(canvas);
  kv_sp<KvImage> image = output_surface_->MakePromiseKvImageFromYUV(
      planes, nullptr, KvYUVAInfo::PlaneConfig::kY_U_V, KvYUVAInfo::Subsampling::k420);
  ASSERT_TRUE(image);
  for (ExternalUseClient::ImageContext* plane : planes) {
    EXPECT_FALSE(plane->image());
    EXPECT_EQ(plane->backend_formats().size(), 1u);
  }
  canvas->clear(KV_ColorBLACK);
  canvas->drawImage(image, 0, 0);
  image = nullptr;
  output_surface_->EndPaint(base::OnceClosure(), {}, /*is_overlay=*/false);
  output_surface_->SwapBuffers(OutputSurfaceFrame());
  output_surface_->Flush();
  const KvBitmap gpu = ReadBackbuffer();
  EXPECT_EQ(gpu.getColor(3, 3), KvColorSetARGB(255, 200, 60, 120));
  EXPECT_EQ(gpu.getColor(20, 20), KV_ColorBLACK);
  output_surface_->ReleaseImageContexts(std::move(contexts));
  ReadBackbuffer();
}

// Image contexts released between the paint that read them and the swap
// end their reads as they go; the swap does not touch them again.
TEST_F(KelvarOutputSurfaceImplTest, ContextsReleasedBeforeTheSwapEndTheirReads) {
  DrawGpu(SolidScene);
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  RegisterImage(gpu_.shared_image_manager(), mailbox, kClient, gpu::kSharedImageUsageDisplayRead,
                QuadrantTexturePixels());
  std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
  contexts.push_back(output_surface_->CreateImageContext(
      gpu::MailboxHolder(mailbox, gpu::SyncToken(), 0x0DE1), gfx::Size(kTexture, kTexture),
      SharedImageFormat::SinglePlane(RGBA_8888), false, std::nullopt, nullptr, false));
  contexts[0]->set_client_id(kClient);
  KvCanvas* canvas = output_surface_->BeginPaintCurrentFrame();
  ASSERT_TRUE(canvas);
  output_surface_->MakePromiseKvImage(contexts[0].get(), gfx::ColorSpace());
  ASSERT_TRUE(contexts[0]->image());
  canvas->drawImage(contexts[0]->image(), 0, 0);
  output_surface_->EndPaint(base::OnceClosure(), {}, /*is_overlay=*/false);
  output_surface_->ReleaseImageContexts(std::move(contexts));
  output_surface_->SwapBuffers(OutputSurfaceFrame());
  output_surface_->Flush();
  EXPECT_EQ(ReadBackbuffer().getColor(2, 2), KV_ColorRED);
  // The read has ended: the client can write its image again.
  auto image = gpu::SharedImageRepresentationFactory(gpu_.shared_image_manager(), nullptr)
                   .ProduceKelvar(mailbox);
  EXPECT_TRUE(image->BeginScopedWriteAccess());
}

// Paints `context`'s image at the origin of a black frame and swaps.
void PaintImageFrame(KelvarOutputSurfaceImpl* output_surface,
                     ExternalUseClient::ImageContext* context) {
  KvCanvas* canvas = output_surface->BeginPaintCurrentFrame();
  ASSERT_TRUE(canvas);
  output_surface->MakePromiseKvImage(context, gfx::ColorSpace());
  ASSERT_TRUE(context->image());
  canvas->clear(KV_ColorBLACK);
  canvas->drawImage(context->image(), 0, 0);
  output_surface->EndPaint(base::OnceClosure(), {}, /*is_overlay=*/false);
  output_surface->SwapBuffers(OutputSurfaceFrame());
  output_surface->Flush();
}

// The top-left `expected.size` of the back buffer against `expected`.
int CountApartFromTopLeft(const KvBitmap& backbuffer, const KvBitmap& expected) {
  return CountPixelsApart(
      gfx::Size(expected.width(), expected.height()),
      [&](int x, int y) { return backbuffer.getColor(x, y); },
      [&](int x, int y) { return expected.getColor(x, y); }, kTolerance);
}

// A client image that allows concurrent reads keeps its read from frame to
// frame, and the client's write between two frames shows in the next, as
// the software path shows it; an image without that usage ends its read at
// every swap. A lost context or the contexts' release ends a kept read.
TEST_F(KelvarOutputSurfaceImplTest, KeptReadsLastAcrossFramesAndSeeTheClientsWrites) {
  DrawGpu(SolidScene);
  KvBitmap first;
  first.allocN32Pixels(kTexture, kTexture);
  first.eraseColor(KV_ColorBLUE);
  first.erase(KV_ColorRED, KvIRect::MakeWH(kTexture / 2, kTexture));
  KvBitmap second;
  second.allocN32Pixels(kTexture, kTexture);
  second.eraseColor(KvColorSetARGB(255, 20, 200, 90));
  for (bool concurrent : {true, false}) {
    SCOPED_TRACE(concurrent);
    const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
    RegisterImage(gpu_.shared_image_manager(), mailbox, kClient,
                  gpu::kSharedImageUsageDisplayRead |
                      (concurrent ? gpu::kSharedImageUsageConcurrentReadWrite : 0u),
                  first);
    std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
    contexts.push_back(output_surface_->CreateImageContext(
        gpu::MailboxHolder(mailbox, gpu::SyncToken(), 0x0DE1), gfx::Size(kTexture, kTexture),
        SharedImageFormat::SinglePlane(RGBA_8888), false, std::nullopt, nullptr, false));
    contexts[0]->set_client_id(kClient);
    auto* impl = static_cast<ImageContextImpl*>(contexts[0].get());
    auto read_open = [&] {
      bool open = false;
      RunAfterQueuedGpuWork(base::BindLambdaForTesting([&] { open = impl->has_read_access(); }));
      return open;
    };
    auto image = gpu::SharedImageRepresentationFactory(gpu_.shared_image_manager(), nullptr)
                     .ProduceKelvar(mailbox);
    for (int frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE(frame);
      PaintImageFrame(output_surface_.get(), contexts[0].get());
      EXPECT_EQ(CountApartFromTopLeft(ReadBackbuffer(), frame == 0 ? first : second), 0);
      EXPECT_EQ(read_open(), concurrent);
      if (frame == 0) {
        // The client writes between the first and second frame: a kept read
        // lets it, and any other read has ended at the swap.
        auto write = image->BeginScopedWriteAccess();
        ASSERT_TRUE(write);
        ASSERT_TRUE(second.readPixels(write->bitmap()->pixmap(), 0, 0));
      }
    }
    // A lost context ends a kept read at once, and lets go of its textures.
    RunAfterQueuedGpuWork(base::BindLambdaForTesting([&] {
      impl->OnContextLost();
      EXPECT_FALSE(impl->has_read_access());
      EXPECT_TRUE(impl->promise_textures().empty());
    }));
    output_surface_->ReleaseImageContexts(std::move(contexts));
    ReadBackbuffer();
    EXPECT_TRUE(image->BeginScopedWriteAccess());
    gpu_.shared_image_manager()->Unregister(mailbox);
  }
}

// Each read of a frame gives its end state, kept sorted by context until
// the frame's submit puts it on the read's textures: an image over shared
// memory goes back to the external queue family; the others have none.
TEST_F(KelvarOutputSurfaceImplTest, EndStatesOfAFramesReadsAreAppliedAtItsSubmit) {
  DrawGpu(SolidScene);
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  const gpu::Mailbox own = gpu::Mailbox::GenerateForSharedImage();
  RegisterImage(images, own, kClient, gpu::kSharedImageUsageDisplayRead, QuadrantTexturePixels());
  const gpu::Mailbox external = gpu::Mailbox::GenerateForSharedImage();
  gpu::SharedImageInfo info;
  info.size = gfx::Size(kTexture, kTexture);
  info.usage = gpu::kSharedImageUsageDisplayRead;
  base::UnsafeSharedMemoryRegion region =
      base::UnsafeSharedMemoryRegion::Create(kTexture * kTexture * 4);
  ASSERT_TRUE(images->RegisterOverMemory(external, info, kClient, region.Duplicate(), 0,
                                         kTexture * 4));
  std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
  for (const gpu::Mailbox& mailbox : {own, external}) {
    contexts.push_back(output_surface_->CreateImageContext(
        gpu::MailboxHolder(mailbox, gpu::SyncToken(), 0x0DE1), gfx::Size(kTexture, kTexture),
        SharedImageFormat::SinglePlane(RGBA_8888), false, std::nullopt, nullptr, false));
    contexts.back()->set_client_id(kClient);
  }
  KvCanvas* canvas = output_surface_->BeginPaintCurrentFrame();
  ASSERT_TRUE(canvas);
  for (const auto& context : contexts) {
    output_surface_->MakePromiseKvImage(context.get(), gfx::ColorSpace());
    ASSERT_TRUE(context->image());
    canvas->drawImage(context->image(), 0, 0);
  }
  output_surface_->EndPaint(base::OnceClosure(), {}, /*is_overlay=*/false);
  KelvarOutputSurfaceImplOnGpu* gpu_half = output_surface_->gpu_half_for_testing();
  auto* external_context = static_cast<ImageContextImpl*>(contexts[1].get());
  const kvgpu::MutableTextureState expected(0, ~0u - 1);
  std::vector<ZkxBackendTexture> textures;
  RunAfterQueuedGpuWork(base::BindLambdaForTesting([&] {
    const auto states = gpu_half->image_end_states_for_testing();
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].first, external_context);
    EXPECT_EQ(states[0].second, expected);
    textures = external_context->PromiseBackendTextures();
  }));
  ASSERT_EQ(textures.size(), 1u);
  output_surface_->SwapBuffers(OutputSurfaceFrame());
  output_surface_->Flush();
  RunAfterQueuedGpuWork(base::BindLambdaForTesting([&] {
    EXPECT_TRUE(gpu_half->image_end_states_for_testing().empty());
    EXPECT_EQ(gpu_.context_state()->zkx_context()->backendTextureStateForTesting(textures[0]),
              expected);
  }));
  output_surface_->ReleaseImageContexts(std::move(contexts));
  ReadBackbuffer();
  images->Unregister(own);
  images->Unregister(external);
}

// Textures other contexts may read at the same time have their GL
// parameters marked as changed before each use on GL.
TEST_F(KelvarOutputSurfaceImplTest, ConcurrentlyReadTexturesHaveTheirParametersMarkedOnGL) {
  DrawGpu(SolidScene);
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  RegisterImage(gpu_.shared_image_manager(), mailbox, kClient, gpu::kSharedImageUsageDisplayRead,
                QuadrantTexturePixels());
  for (bool concurrent : {false, true}) {
    SCOPED_TRACE(concurrent);
    std::vector<std::unique_ptr<ExternalUseClient::ImageContext>> contexts;
    contexts.push_back(output_surface_->CreateImageContext(
        gpu::MailboxHolder(mailbox, gpu::SyncToken(), 0x0DE1), gfx::Size(kTexture, kTexture),
        SharedImageFormat::SinglePlane(RGBA_8888), concurrent, std::nullopt, nullptr, false));
    contexts[0]->set_client_id(kClient);
    KvCanvas* canvas = output_surface_->BeginPaintCurrentFrame();
    ASSERT_TRUE(canvas);
    output_surface_->MakePromiseKvImage(contexts[0].get(), gfx::ColorSpace());
    canvas->drawImage(contexts[0]->image(), 0, 0);
    output_surface_->EndPaint(base::OnceClosure(), {}, /*is_overlay=*/false);
    auto* impl = static_cast<ImageContextImpl*>(contexts[0].get());
    RunAfterQueuedGpuWork(base::BindLambdaForTesting([&] {
      const std::vector<ZkxBackendTexture> textures = impl->PromiseBackendTextures();
      ASSERT_EQ(textures.size(), 1u);
      ZkxGLTextureInfo info;
      ASSERT_TRUE(textures[0].getGLTextureInfo(&info));
      EXPECT_EQ(ZkxTextureRegistry::glParametersModifiedCount(info.fID), concurrent ? 1 : 0);
    }));
    output_surface_->SwapBuffers(OutputSurfaceFrame());
    output_surface_->ReleaseImageContexts(std::move(contexts));
    ReadBackbuffer();
  }
  gpu_.shared_image_manager()->Unregister(mailbox);
}

// With raw draw on, a tile whose image holds a raster client's paint
// operations is drawn by playing them back, as the software path draws the
// same operations rastered; an image of another client is not read.
TEST_F(KelvarOutputSurfaceImplTest, RawDrawTilesPlayTheirOperationsAsTheSoftwarePathDraws) {
  base::test::ScopedFeatureList features(features::kRawDraw);
  RecreateOutputSurface();
  gpu::SharedImageManager* images = gpu_.shared_image_manager();
  constexpr int kTile = 32;
  auto ops = std::make_shared<lamc::PaintOpBuffer>();
  KvCanvas* recording = ops->StartRecording();
  KvPaint paint;
  paint.setColor(KV_ColorRED);
  recording->drawRect(KvRect::MakeXYWH(2, 3, 12, 20), paint);
  paint.setColor(KvColorSetARGB(255, 30, 160, 220));
  recording->drawRect(KvRect::MakeXYWH(16, 8, 14, 14), paint);
  ops->FinishRecording();
  const KvColor4f clear{0.25f, 0.25f, 0.25f, 1.f};
  const gpu::Mailbox mailbox = gpu::Mailbox::GenerateForSharedImage();
  gpu::SharedImageInfo info;
  info.size = gfx::Size(kTile, kTile);
  info.usage = gpu::kSharedImageUsageRaster | gpu::kSharedImageUsageDisplayRead;
  ASSERT_TRUE(images->Register(mailbox, info, kClient));
  {
    auto raster = gpu::SharedImageRepresentationFactory(images, nullptr).ProduceRaster(mailbox);
    ASSERT_TRUE(raster);
    auto write = raster->BeginScopedWriteAccess();
    ASSERT_TRUE(write);
    write->SetPaintOps(ops, clear);
  }
  // The software path: the operations rastered over the clear colour.
  KvBitmap rastered;
  rastered.allocN32Pixels(kTile, kTile);
  {
    KvCanvas canvas(rastered);
    canvas.clear(clear.toKvColor());
    ops->Playback(&canvas, lamc::PlaybackParams());
  }
  auto scene = [](ResourceId id) {
    return [id](AggregatedRenderPassList* passes) {
      AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
      root->has_transparent_background = false;
      AddTileQuad(root, gfx::Rect(8, 8, kTile, kTile), id, gfx::RectF(0, 0, kTile, kTile),
                  /*needs_blending=*/false);
      AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
    };
  };
  for (uint32_t lender : {kClient, kOtherClient}) {
    SCOPED_TRACE(lender);
    const int child = gpu_provider_.CreateChild(
        base::BindRepeating([](std::vector<ReturnedResource>) {}), ClientSurface(lender));
    TransferableResource resource = TransferableResource::MakeGpu(
        mailbox, 0x0DE1, gpu::SyncToken(), gfx::Size(kTile, kTile),
        SharedImageFormat::SinglePlane(RGBA_8888), false);
    resource.id = ResourceId::FromUnsafeValue(1);
    gpu_provider_.ReceiveFromChild(child, {resource});
    base::HistogramTester histograms;
    DrawGpu(scene(gpu_provider_.GetChildToParentMap(child).at(resource.id)));
    const KvBitmap gpu = ReadBackbuffer();
    ASSERT_EQ(gpu.width(), kSize);
    if (lender == kClient) {
      histograms.ExpectUniqueSample("Compositing.KelvarRenderer.DrawTileDrawQuad.UsingRawDraw",
                                    true, 1);
      EXPECT_EQ(CountApartFromSoftware(gpu, scene(software_.LendBitmap(rastered))), 0);
      EXPECT_EQ(gpu.getColor(12, 14), KV_ColorRED);
    } else {
      histograms.ExpectUniqueSample("Compositing.KelvarRenderer.DrawTileDrawQuad.UsingRawDraw",
                                    false, 1);
      EXPECT_EQ(gpu.getColor(12, 14), KV_ColorWHITE);
    }
    gpu_provider_.DestroyChild(child);
    ReadBackbuffer();
  }
  images->Unregister(mailbox);
}

// A legacy mailbox names a texture of a decoder context: the lender's own
// texture is drawn from its level 0 (its texels, or a GL image bound or
// copied into it) as the software path draws the same pixels; a texture of
// another client, a mailbox naming none, or a level of another size than
// the resource draws the fallback over the resource's whole size.
TEST_F(KelvarOutputSurfaceImplTest, LegacyMailboxTexturesDrawAsTheSoftwarePathDraws) {
  using Texture = gpu::gles2::Texture;
  constexpr uint32_t kTarget = 0x0DE1;
  constexpr uint32_t kRGBA8 = 0x8058;
  const KvBitmap pixels = QuadrantTexturePixels();
  KvBitmap small;
  small.allocN32Pixels(8, 8);
  small.eraseColor(KV_ColorRED);
  auto store = base::MakeRefCounted<gpu::TextureStore>();
  // A texture of `client` whose texels are `contents`, as RGBA bytes.
  auto texels = [&](const KvBitmap& contents) {
    const uint32_t id =
        store->Create(kTarget, kRGBA8, gfx::Size(contents.width(), contents.height()));
    const KvImageInfo info = KvImageInfo::Make(contents.width(), contents.height(),
                                               kRGBA_8888_KvColorType, kPremul_KvAlphaType);
    std::vector<uint8_t> rgba(info.computeMinByteSize());
    EXPECT_TRUE(contents.readPixels(info, rgba.data(), info.minRowBytes(), 0, 0));
    store->Write(id, rgba.data(), static_cast<int>(info.minRowBytes()),
                 static_cast<int>(info.minRowBytes()), contents.height());
    return id;
  };
  enum class Level { kTexels, kImageToCopy, kImageToBind };
  struct Case {
    const char* name;
    std::optional<uint32_t> maker;
    bool passthrough;
    Level level;
    const KvBitmap* contents;
    bool produced;
    bool drawn;
  } cases[] = {
      {"the lender's texels", kClient, false, Level::kTexels, &pixels, true, true},
      {"an image copied in", kClient, false, Level::kImageToCopy, &pixels, true, true},
      {"an image bound", kClient, false, Level::kImageToBind, &pixels, true, true},
      {"a passthrough texture", kClient, true, Level::kTexels, &pixels, true, true},
      {"another client's texture", kOtherClient, false, Level::kTexels, &pixels, true, false},
      {"a texture of the GPU process", std::nullopt, false, Level::kTexels, &pixels, true, false},
      {"a mailbox naming no texture", kClient, false, Level::kTexels, &pixels, false, false},
      {"a bound image of another size", kClient, false, Level::kImageToBind, &small, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Texture> validated;
    scoped_refptr<gpu::gles2::TexturePassthrough> passthrough;
    gpu::gles2::TextureBase* texture = nullptr;
    if (c.passthrough) {
      passthrough = base::MakeRefCounted<gpu::gles2::TexturePassthrough>(
          kTarget, texels(*c.contents), store, c.maker);
      texture = passthrough.get();
    } else {
      // An image-backed level starts empty: only the image holds pixels.
      KvBitmap blank;
      blank.allocN32Pixels(c.contents->width(), c.contents->height());
      blank.eraseColor(KV_ColorTRANSPARENT);
      validated = std::make_unique<Texture>(
          kTarget, texels(c.level == Level::kTexels ? *c.contents : blank), store, c.maker);
      if (c.level != Level::kTexels) {
        validated->SetLevelImage(kTarget, base::MakeRefCounted<gl::GLImage>(*c.contents),
                                 Texture::ImageState::kUnbound,
                                 /*copy_required=*/c.level == Level::kImageToCopy);
      }
      texture = validated.get();
    }
    const gpu::Mailbox mailbox = gpu::Mailbox::Generate();
    if (c.produced) {
      ASSERT_TRUE(gpu_.mailbox_manager()->ProduceTexture(mailbox, texture));
    }
    const int child = gpu_provider_.CreateChild(
        base::BindRepeating([](std::vector<ReturnedResource>) {}), ClientSurface(kClient));
    TransferableResource resource = TransferableResource::MakeGpu(
        mailbox, kTarget, gpu::SyncToken(), gfx::Size(kTexture, kTexture),
        SharedImageFormat::SinglePlane(RGBA_8888), false);
    resource.id = ResourceId::FromUnsafeValue(1);
    gpu_provider_.ReceiveFromChild(child, {resource});
    const ResourceId id = gpu_provider_.GetChildToParentMap(child).at(resource.id);
    auto scene = [](ResourceId id) {
      return [id](AggregatedRenderPassList* passes) {
        AggregatedRenderPass* root = AddRenderPass(passes, 1, gfx::Rect(kSize, kSize));
        root->has_transparent_background = false;
        AddTextureQuad(root, gfx::Rect(8, 8, 32, 32), id);
        AddSolidColorQuad(root, gfx::Rect(kSize, kSize), KV_ColorBLACK);
      };
    };
    DrawGpu(scene(id));
    const KvBitmap gpu = ReadBackbuffer();
    ASSERT_EQ(gpu.width(), kSize);
    if (c.drawn) {
      EXPECT_EQ(CountApartFromSoftware(gpu, scene(software_.LendBitmap(*c.contents))), 0);
      EXPECT_EQ(gpu.getColor(12, 12), KV_ColorRED);
    } else {
      // The fallback's one texel covers the whole quad.
      EXPECT_EQ(gpu.getColor(12, 12), KV_ColorWHITE);
      EXPECT_EQ(gpu.getColor(38, 38), KV_ColorWHITE);
    }
    if (validated && c.level != Level::kTexels && c.produced) {
      Texture::ImageState state;
      ASSERT_TRUE(validated->GetLevelImage(kTarget, &state));
      EXPECT_EQ(state, c.level == Level::kImageToCopy ? Texture::ImageState::kCopied
                                                       : Texture::ImageState::kBound);
    }
    gpu_provider_.DestroyChild(child);
    ReadBackbuffer();
    // The display keeps no reference once the resource is gone.
    if (passthrough) {
      EXPECT_TRUE(passthrough->HasOneRef());
    }
    gpu_.mailbox_manager()->TextureDeleted(texture);
  }
}

}  // namespace
}  // namespace zell

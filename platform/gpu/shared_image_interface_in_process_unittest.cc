/*
 * Checks which images the in-process interface makes or refuses, what it records of them, and when
 * a destroyed image really goes. The simplest tests give it no managers, so a destruction takes
 * effect at once. Others add a shared image manager, to see the registrations and pixels from
 * outside, and a sync point manager, where ReaderStream plays another command stream whose queued
 * work decides how long an image stays. In those tests the order of queuing work, destroying the
 * image and running the work is what is being tested. The managers are declared before the objects
 * that use them, so they are destroyed after them.
 */
#include "gpu/shared_image_interface_in_process.h"

#include <gtest/gtest.h>

#include <optional>

#include "base/functional/bind.h"
#include "base/location.h"
#include "base/threading/thread.h"
#include "gfx/gpu_memory_buffer.h"
#include "gpu/display_compositor_memory_and_task_controller_on_gpu.h"
#include "gfx/buffer_format_util.h"
#include "gpu/gles2_interface.h"
#include "gpu/gpu_memory_buffer_support.h"
#include "gpu/shared_image_representation_factory.h"

namespace gpu {
namespace {

// A buffer with a size and format but no memory: Map() fails and the handle is empty. It suffices
// where an image is only described, and it stands for a buffer of the wrong kind where plane
// images need shared memory.
class FakeBuffer : public gfx::GpuMemoryBuffer {
 public:
  FakeBuffer(const gfx::Size& size, gfx::BufferFormat format)
      : size_(size), format_(format) {}
  bool Map() override { return false; }
  void* memory(size_t) override { return nullptr; }
  void Unmap() override {}
  gfx::Size GetSize() const override { return size_; }
  gfx::BufferFormat GetFormat() const override { return format_; }
  int stride(size_t) const override { return 0; }
  gfx::GpuMemoryBufferId GetId() const override { return gfx::GpuMemoryBufferId(); }
  gfx::GpuMemoryBufferType GetType() const override { return gfx::GpuMemoryBufferType(); }
  gfx::GpuMemoryBufferHandle CloneHandle() const override { return {}; }

 private:
  gfx::Size size_;
  gfx::BufferFormat format_;
};

TEST(SharedImageInterfaceInProcessTest, CreateDescribeDestroy) {
  // With no sync point manager there is nothing to ask about a token, so the destructions below
  // take effect before the call returns.
  SharedImageInterfaceInProcess sii(nullptr);
  const Mailbox a = sii.CreateSharedImage(gfx::BufferFormat::BGRA_8888, gfx::Size(4, 3),
                                          gfx::ColorSpace::CreateSRGB(),
                                          SurfaceOrigin::kBottomLeft, kUnpremul_KvAlphaType,
                                          kSharedImageUsageDisplayRead);
  FakeBuffer buffer(gfx::Size(8, 8), gfx::BufferFormat::YUV_420_BIPLANAR);
  // Format and size come from the buffer, which is never mapped for this, so a buffer whose Map()
  // fails still yields an image.
  const Mailbox b = sii.CreateSharedImage(&buffer, gfx::ColorSpace(), SurfaceOrigin::kTopLeft,
                                          kPremul_KvAlphaType, 56);
  ASSERT_FALSE(a.IsZero());
  ASSERT_FALSE(b.IsZero());
  EXPECT_TRUE(a.IsSharedImage());
  EXPECT_NE(a, b);
  EXPECT_EQ(sii.shared_image_count(), 2u);

  const auto info = sii.GetSharedImageInfo(a);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->format, gfx::BufferFormat::BGRA_8888);
  EXPECT_EQ(info->size, gfx::Size(4, 3));
  EXPECT_EQ(info->surface_origin, SurfaceOrigin::kBottomLeft);
  EXPECT_EQ(info->alpha_type, kUnpremul_KvAlphaType);
  EXPECT_FALSE(info->from_buffer);
  const auto buffer_info = sii.GetSharedImageInfo(b);
  ASSERT_TRUE(buffer_info.has_value());
  EXPECT_EQ(buffer_info->format, gfx::BufferFormat::YUV_420_BIPLANAR);
  EXPECT_EQ(buffer_info->size, gfx::Size(8, 8));
  EXPECT_EQ(buffer_info->usage, 56u);
  // Together with the false value checked for the first image, this shows that the two ways of
  // creating an image stay distinguishable in the registry.
  EXPECT_TRUE(buffer_info->from_buffer);

  sii.DestroySharedImage(sii.GenUnverifiedSyncToken(), a);
  EXPECT_FALSE(sii.GetSharedImageInfo(a).has_value());
  sii.DestroySharedImage(SyncToken(), a);  // a second time: ignored
  // A mailbox the interface never made is ignored too, so the count below drops by just the one
  // image destroyed first.
  sii.DestroySharedImage(SyncToken(), Mailbox::GenerateForSharedImage());
  EXPECT_EQ(sii.shared_image_count(), 1u);
}

TEST(SharedImageInterfaceInProcessTest, RefusesImagesItCannotMake) {
  SharedImageInterfaceInProcess sii(nullptr);
  // One past the limit in width alone, 16385 by 1, so the refusal cannot come from the height or
  // from an empty size.
  const gfx::Size kTooWide(SharedImageInterfaceInProcess::kMaxImageDimension + 1, 1);
  for (const gfx::Size& size : {gfx::Size(), gfx::Size(0, 5), kTooWide}) {
    EXPECT_TRUE(sii.CreateSharedImage(gfx::BufferFormat::RGBA_8888, size, gfx::ColorSpace(),
                                      SurfaceOrigin::kTopLeft, kPremul_KvAlphaType, 0)
                    .IsZero())
        << size.ToString();
  }
  // The cast produces a format value the interface has no image for; it has to answer with a zero
  // mailbox, as it does for a bad size.
  EXPECT_TRUE(sii.CreateSharedImage(static_cast<gfx::BufferFormat>(200), gfx::Size(1, 1),
                                    gfx::ColorSpace(), SurfaceOrigin::kTopLeft,
                                    kPremul_KvAlphaType, 0)
                  .IsZero());
  // The null argument selects the overload that takes a buffer, because a format cannot be made
  // from nullptr.
  EXPECT_TRUE(sii.CreateSharedImage(nullptr, gfx::ColorSpace(), SurfaceOrigin::kTopLeft,
                                    kPremul_KvAlphaType, 0)
                  .IsZero());
  FakeBuffer empty(gfx::Size(), gfx::BufferFormat::R_8);
  EXPECT_TRUE(sii.CreateSharedImage(&empty, gfx::ColorSpace(), SurfaceOrigin::kTopLeft,
                                    kPremul_KvAlphaType, 0)
                  .IsZero());
  // A refusal must leave no entry behind, or images nobody has a mailbox for would pile up in the
  // registry.
  EXPECT_EQ(sii.shared_image_count(), 0u);
}

// Builds a buffer over a new region large enough for all planes of the format. The handle carries
// the stride of plane 0 alone. Callers that go on to use the memory check the result for null
// first.
std::unique_ptr<GpuMemoryBufferImplSharedMemory> SharedMemoryBuffer(const gfx::Size& size,
                                                                     gfx::BufferFormat format) {
  gfx::GpuMemoryBufferHandle handle(
      base::UnsafeSharedMemoryRegion::Create(gfx::BufferSizeForBufferFormat(size, format)));
  // Set before the handle is moved into CreateFromHandle below; afterwards the handle here no
  // longer describes the buffer.
  handle.stride = static_cast<uint32_t>(gfx::RowSizeForBufferFormat(size.width(), format, 0));
  return GpuMemoryBufferImplSharedMemory::CreateFromHandle(std::move(handle), size, format,
                                                           GpuMemoryBufferImpl::DestructionCallback());
}

TEST(SharedImageInterfaceInProcessTest, PlaneImagesShareTheBuffersMemory) {
  SharedImageManager manager;
  // The plane images need the shared image manager, since their backing lives there. The two null
  // arguments are the task sequence and the sync point manager.
  SharedImageInterfaceInProcess sii(nullptr, nullptr, &manager);
  // At 6 by 4 the UV plane is 3 by 2 pixels of two bytes, so its rows hold 6 bytes. Width and
  // height differ, which would show up a swap of the two.
  auto nv12 = SharedMemoryBuffer(gfx::Size(6, 4), gfx::BufferFormat::YUV_420_BIPLANAR);
  ASSERT_TRUE(nv12);
  const Mailbox uv = sii.CreateSharedImageOverPlane(nv12.get(), gfx::BufferPlane::UV,
                                                    gfx::ColorSpace(), SurfaceOrigin::kTopLeft,
                                                    kPremul_KvAlphaType, 0);
  ASSERT_FALSE(uv.IsZero());
  EXPECT_EQ(sii.GetSharedImageInfo(uv)->format, gfx::BufferFormat::RG_88);
  EXPECT_EQ(sii.GetSharedImageInfo(uv)->size, gfx::Size(3, 2));
  std::shared_ptr<SharedImageBacking> backing = manager.GetBacking(uv);
  // The backing already has its pixels over the buffer's memory, so this opens the write without
  // allocating. If it allocated, the byte written next would never reach the buffer.
  ASSERT_TRUE(backing && backing->BeginWrite());
  // Pixel (2, 1) is the last one of the plane, and index 1 is its second byte. In the plane that
  // is row 1, byte 2 * 2 + 1 = 5, the offset read back below through the buffer's own mapping.
  static_cast<uint8_t*>(backing->pixels()->getAddr(2, 1))[1] = 0x77;
  backing->EndWrite();
  ASSERT_TRUE(nv12->Map());
  EXPECT_EQ(static_cast<uint8_t*>(nv12->memory(1))[nv12->stride(1) + 5], 0x77);
  nv12->Unmap();

  // Planes the buffer does not have, and buffers that are not shared memory.
  auto rgba = SharedMemoryBuffer(gfx::Size(4, 4), gfx::BufferFormat::RGBA_8888);
  // Has the same format as the buffer that succeeds, so its refusal can only be due to its lack of
  // shared memory.
  FakeBuffer fake(gfx::Size(4, 4), gfx::BufferFormat::YUV_420_BIPLANAR);
  struct Case {
    gfx::GpuMemoryBuffer* buffer;
    gfx::BufferPlane plane;
    bool made;
  } cases[] = {
      {nv12.get(), gfx::BufferPlane::Y, true},   {nv12.get(), gfx::BufferPlane::DEFAULT, false},
      {nv12.get(), gfx::BufferPlane::A, false},  {rgba.get(), gfx::BufferPlane::DEFAULT, true},
      {rgba.get(), gfx::BufferPlane::Y, false},  {&fake, gfx::BufferPlane::Y, false},
      {nullptr, gfx::BufferPlane::Y, false},
  };
  // The images made here are not destroyed one by one. They go with the interface, which is
  // declared after the manager and so is destroyed before it. Several images over the same buffer
  // may exist together.
  for (const Case& c : cases) {
    EXPECT_EQ(!sii.CreateSharedImageOverPlane(c.buffer, c.plane, gfx::ColorSpace(),
                                              SurfaceOrigin::kTopLeft, kPremul_KvAlphaType, 0)
                   .IsZero(),
              c.made)
        << static_cast<int>(c.plane);
  }
  // Memory too small for the image is refused by the manager.
  SharedImageInfo info;
  // An 8 by 8 image of one byte per pixel with a stride of 8 needs 7 * 8 + 8 = 64 bytes from its
  // offset.
  info.format = gfx::BufferFormat::R_8;
  info.size = gfx::Size(8, 8);
  // One byte short of the 64 needed.
  EXPECT_FALSE(manager.RegisterOverMemory(Mailbox::GenerateForSharedImage(), info, std::nullopt,
                                          base::UnsafeSharedMemoryRegion::Create(63), 0, 8));
  // The region has the right size, but offset 1 moves the end of the last row to byte 65.
  EXPECT_FALSE(manager.RegisterOverMemory(Mailbox::GenerateForSharedImage(), info, std::nullopt,
                                          base::UnsafeSharedMemoryRegion::Create(64), 1, 8));
  // An exact fit is accepted, so the two refusals above mark the true edge of the check.
  EXPECT_TRUE(manager.RegisterOverMemory(Mailbox::GenerateForSharedImage(), info, std::nullopt,
                                         base::UnsafeSharedMemoryRegion::Create(64), 0, 8));
}

TEST(SharedImageInterfaceInProcessTest, SyncTokensAreReleasedStreamPoints) {
  SyncPointManager manager;
  {
    SharedImageInterfaceInProcess sii(&manager);
    SharedImageInterfaceInProcess other(&manager);
    // Release counts have a meaning only within one stream, so two interfaces on the same manager
    // need different ids to keep their tokens apart.
    EXPECT_NE(sii.command_buffer_id(), other.command_buffer_id());

    const SyncToken first = sii.GenUnverifiedSyncToken();
    const SyncToken second = sii.GenVerifiedSyncToken();
    EXPECT_EQ(first.namespace_id(), CommandBufferNamespace::kInProcess);
    EXPECT_EQ(first.command_buffer_id(), sii.command_buffer_id());
    EXPECT_FALSE(first.verified_flush());
    EXPECT_TRUE(second.verified_flush());
    // Counts grow along the stream, for verified and unverified tokens alike, as both kinds draw
    // on the same counter.
    EXPECT_LT(first.release_count(), second.release_count());
    // Nothing was run or flushed in between: a token of this interface is released by the time the
    // caller gets it.
    EXPECT_TRUE(manager.IsSyncTokenReleased(first));
    EXPECT_TRUE(manager.IsSyncTokenReleased(second));
    // A later point of the same stream is not released until it is made.
    EXPECT_FALSE(manager.IsSyncTokenReleased(SyncToken(
        CommandBufferNamespace::kInProcess, sii.command_buffer_id(),
        second.release_count() + 1)));
  }
  // Both streams and their order data are gone before the manager.
}

// Another command stream that reads the images, with work of its own.
class ReaderStream {
 public:
  // The order data is made first because the client state is bound to its sequence id. The command
  // buffer id is fixed, so two readers on one manager would claim the same stream; the tests make
  // one per manager.
  explicit ReaderStream(SyncPointManager& sync_points)
      : order_data_(sync_points.CreateSyncPointOrderData()),
        client_state_(sync_points.CreateSyncPointClientState(
            CommandBufferNamespace::kGpuIo, CommandBufferId::FromUnsafeValue(0x5000000001),
            order_data_->sequence_id())) {}
  // The client state goes first, while the order data it is bound to still exists. Tests that
  // destroy one of the two early come through here again, so Destroy() has to tolerate a second
  // call.
  ~ReaderStream() {
    client_state_->Destroy();
    order_data_->Destroy();
  }

  // Only names a point of the stream. The token stays unreleased until Run() or ReleaseFenceSync()
  // reaches that count.
  SyncToken Token(uint64_t release) const {
    return SyncToken(CommandBufferNamespace::kGpuIo, client_state_->command_buffer_id(),
                     release);
  }
  // Queues work of the stream; it runs when Run() is called.
  uint32_t Queue() { return order_data_->GenerateUnprocessedOrderNumber(); }
  // Runs the queued work |order_num|, releasing |release| in it (0: none).
  void Run(uint32_t order_num, uint64_t release) {
    // The order number must come from Queue(). The release happens between begin and finish, as it
    // would in real work of the stream.
    order_data_->BeginProcessingOrderNumber(order_num);
    if (release)
      client_state_->ReleaseFenceSync(release);
    // With a release of 0, finishing is the only signal: the work that could have released the
    // token is over, so whoever waits for it must stop waiting.
    order_data_->FinishProcessingOrderNumber(order_num);
  }
  SyncPointOrderData& order_data() { return *order_data_; }
  SyncPointClientState& client_state() { return *client_state_; }

 private:
  // Must stay declared before the client state: members are initialized in this order, and the
  // client state's initializer reads the sequence id from here.
  scoped_refptr<SyncPointOrderData> order_data_;
  scoped_refptr<SyncPointClientState> client_state_;
};

// Nothing writes to these images, so they never get pixel memory in the manager. The tests that
// use them look only at registration.
Mailbox MakeImage(SharedImageInterfaceInProcess& sii) {
  return sii.CreateSharedImage(gfx::BufferFormat::RGBA_8888, gfx::Size(4, 4), gfx::ColorSpace(),
                               SurfaceOrigin::kTopLeft, kPremul_KvAlphaType,
                               kSharedImageUsageDisplayRead);
}

// An image destroyed after a token of another stream stays readable until
// that stream has released it.
TEST(SharedImageInterfaceInProcessTest, DestructionWaitsForAnotherStreamsToken) {
  SyncPointManager sync_points;
  SharedImageManager manager;
  SharedImageInterfaceInProcess sii(nullptr, &sync_points, &manager);
  ReaderStream reader(sync_points);
  const Mailbox image = MakeImage(sii);
  const Mailbox other = MakeImage(sii);

  // Queued before the destructions, because a wait counts only on work the stream already had.
  // Without this line both images would go at once.
  const uint32_t read = reader.Queue();
  // The destructions are asked for in the opposite order to their releases, so the images must go
  // by release count and not by the order of the calls.
  sii.DestroySharedImage(reader.Token(2), image);
  sii.DestroySharedImage(reader.Token(1), other);
  EXPECT_TRUE(sii.GetSharedImageInfo(image));
  // The manager has to keep the image along with the interface's registry, since readers find the
  // pixels through the manager.
  ASSERT_TRUE(manager.GetBacking(image));
  EXPECT_EQ(manager.image_count(), 2u);

  // An earlier point of the stream lets only what waited for it go.
  reader.client_state().ReleaseFenceSync(1);
  EXPECT_FALSE(manager.IsRegistered(other));
  EXPECT_TRUE(manager.IsRegistered(image));
  // Release 2 happens inside the queued work, on this thread, and the waiting image is removed
  // during the call; the checks below need no further step.
  reader.Run(read, 2);
  EXPECT_FALSE(sii.GetSharedImageInfo(image));
  EXPECT_FALSE(manager.IsRegistered(image));
  EXPECT_EQ(sii.shared_image_count(), 0u);
}

// A token that is released, or can no longer be, does not keep the image.
TEST(SharedImageInterfaceInProcessTest, DestructionWaitsNoLongerThanTheTokenCanBeReleased) {
  // What the reader does after the destruction to end the wait. The rows with kNothing are those
  // where no wait may begin.
  enum class Then { kNothing, kRunWithoutRelease, kStreamGoes, kSequenceGoes };
  const struct {
    const char* name;
    bool released_before;  // the reader released the token before the destruction
    bool work_queued;      // the reader had work queued before the destruction
    Then then;
    // Whether the image is already gone when DestroySharedImage() returns. Where this is false,
    // the step in `then` has to remove it.
    bool gone_at_once;
  } cases[] = {
      {"released already", true, true, Then::kNothing, true},
      {"no work of the reader can release it", false, false, Then::kNothing, true},
      {"the reader's work ends without releasing it", false, true, Then::kRunWithoutRelease,
       false},
      {"the reader's stream goes", false, true, Then::kStreamGoes, false},
      {"the reader's sequence goes", false, true, Then::kSequenceGoes, false},
  };
  // Each row gets its own managers and reader, since some rows destroy the reader's stream or
  // sequence and the reader's command buffer id is fixed.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SyncPointManager sync_points;
    SharedImageManager manager;
    SharedImageInterfaceInProcess sii(nullptr, &sync_points, &manager);
    ReaderStream reader(sync_points);
    const Mailbox image = MakeImage(sii);
    if (c.released_before)
      reader.client_state().ReleaseFenceSync(1);
    // The 0 is a placeholder that is never run: the row that runs its work is one that queues it.
    const uint32_t work = c.work_queued ? reader.Queue() : 0;

    sii.DestroySharedImage(reader.Token(1), image);
    EXPECT_EQ(manager.IsRegistered(image), !c.gone_at_once);
    // Work queued after the destruction cannot be what it waits for.
    reader.Queue();
    switch (c.then) {
      case Then::kNothing:
        break;
      case Then::kRunWithoutRelease:
        // Finishes the earlier work while the number queued after the destruction is still
        // pending. The image must go all the same, or a busy reader could hold it without end.
        reader.Run(work, 0);
        break;
      case Then::kStreamGoes:
        // Destroys the client state alone. The queued work is still there, but no stream is left
        // to release the token.
        reader.client_state().Destroy();
        break;
      case Then::kSequenceGoes:
        // Destroys the order data alone, so the queued work can no longer be processed although
        // the client state still exists.
        reader.order_data().Destroy();
        break;
    }
    EXPECT_FALSE(manager.IsRegistered(image));
    EXPECT_EQ(sii.shared_image_count(), 0u);
  }

  // Nor do a token without data, or a point of the interface's own stream
  // that it has not made.
  SyncPointManager sync_points;
  SharedImageManager manager;
  SharedImageInterfaceInProcess sii(nullptr, &sync_points, &manager);
  // Made to learn the stream's namespace, id and current count, from which the loop builds a token
  // 5 releases ahead.
  const SyncToken made = sii.GenVerifiedSyncToken();
  for (const SyncToken& token :
       {SyncToken(), SyncToken(made.namespace_id(), made.command_buffer_id(),
                               made.release_count() + 5)}) {
    const Mailbox image = MakeImage(sii);
    // Waiting for a later point of its own stream would leave the image dependent on the interface
    // making more tokens, so it goes at once.
    sii.DestroySharedImage(token, image);
    EXPECT_FALSE(manager.IsRegistered(image)) << token.release_count();
  }
}

// The interface may go while a destruction waits; the token released later,
// on another thread, then touches nothing of it.
TEST(SharedImageInterfaceInProcessTest, InterfaceGoesWhileADestructionWaits) {
  SyncPointManager sync_points;
  // Created for use from several threads: the release on the other thread may remove an image
  // while this one tears down the interface.
  SharedImageManager manager(/*thread_safe=*/true);
  ReaderStream reader(sync_points);
  base::Thread releaser("releaser");
  ASSERT_TRUE(releaser.Start());
  const uint32_t read = reader.Queue();
  {
    // Held by pointer so that the test can end the interface's life at a chosen moment, with both
    // destructions still waiting.
    auto sii = std::make_unique<SharedImageInterfaceInProcess>(nullptr, &sync_points, &manager);
    const Mailbox waiting = MakeImage(*sii);
    const Mailbox racing = MakeImage(*sii);
    sii->DestroySharedImage(reader.Token(2), waiting);
    sii->DestroySharedImage(reader.Token(1), racing);
    // One release runs on the other thread while the interface goes here.
    releaser.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(&SyncPointClientState::ReleaseFenceSync,
                                  base::WrapRefCounted(&reader.client_state()), 1));
    // May run before, during or after the release of count 1 on the other thread. In whichever
    // order they come, the image waiting for it must be removed once and without a crash.
    sii.reset();
    // Holds without waiting for the other thread: the image is gone through its release or through
    // the interface's destruction.
    EXPECT_EQ(manager.image_count(), 0u);
  }
  // Joins the thread, so release 1 is over before release 2 is made below; counts of a stream have
  // to be released in rising order.
  releaser.Stop();
  // Reaches the count the other image waited for, after its interface is gone. The release must
  // find nothing left to do.
  reader.Run(read, 2);
  EXPECT_EQ(manager.image_count(), 0u);
}

// A GLES2 interface fills tokens through their storage.
class TokenMakingGL : public gles2::GLES2Interface {
 public:
  // The caller passes the bytes of a SyncToken, which are overwritten in place; the storage has to
  // be that of a whole token.
  void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) override {
    *SyncToken::FromData(sync_token) = sii_.GenUnverifiedSyncToken();
  }
  // Sets the flag in the caller's own tokens, so nothing is returned. A count of 0 touches none.
  void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) override {
    for (GLsizei i = 0; i < count; ++i)
      SyncToken::FromData(sync_tokens[i])->SetVerifyFlush();
  }

 private:
  // Works without a sync point manager: tokens still get their stream id and a rising count.
  SharedImageInterfaceInProcess sii_{nullptr};
};

// A display's interface shares its images through the controller's manager
// and its tokens through the controller's sync point manager.
TEST(SharedImageInterfaceInProcessTest, DisplayInterfaceRegistersWithTheController) {
  SyncPointManager sync_points;
  SharedImageManager manager(/*thread_safe=*/true);
  auto context = base::MakeRefCounted<SharedContextState>();
  DisplayCompositorMemoryAndTaskControllerOnGpu controller(
      context, nullptr, nullptr, &manager, &sync_points, GpuPreferences(),
      GpuDriverBugWorkarounds(), GpuFeatureInfo());
  // Reads through the same manager as a consumer of the images would, so what it finds has gone
  // through the registration and not through the interface.
  SharedImageRepresentationFactory factory(&manager, controller.memory_tracker());

  // Declared outside the block so that the manager can still be asked about this image once the
  // interface is gone.
  Mailbox kept;
  {
    SharedImageInterfaceInProcess sii(nullptr, &controller);
    const Mailbox a = sii.CreateSharedImage(gfx::BufferFormat::RGBA_8888, gfx::Size(2, 2),
                                            gfx::ColorSpace::CreateSRGB(), SurfaceOrigin::kTopLeft,
                                            kPremul_KvAlphaType, kSharedImageUsageDisplayRead);
    kept = sii.CreateSharedImage(gfx::BufferFormat::RGBA_8888, gfx::Size(3, 3), gfx::ColorSpace(),
                                 SurfaceOrigin::kTopLeft, kPremul_KvAlphaType, 0);
    ASSERT_TRUE(factory.GetSharedImageInfo(a));
    EXPECT_EQ(factory.GetSharedImageInfo(a)->size, gfx::Size(2, 2));
    EXPECT_EQ(manager.image_count(), 2u);
    // Readers learn who made an image: the display's interface names no
    // client, a client's interface its own.
    EXPECT_EQ(factory.ProduceKelvar(a)->client_id(), std::nullopt);
    {
      // A second interface on the same two managers. Its image is never destroyed explicitly; it
      // leaves with the interface at the end of this block and so does not disturb the final
      // count.
      SharedImageInterfaceInProcess client(nullptr, &sync_points, &manager, /*client_id=*/5);
      const Mailbox b = client.CreateSharedImage(gfx::BufferFormat::RGBA_8888, gfx::Size(2, 2),
                                                 gfx::ColorSpace(), SurfaceOrigin::kTopLeft,
                                                 kPremul_KvAlphaType, kSharedImageUsageDisplayRead);
      EXPECT_EQ(factory.ProduceKelvar(b)->client_id(), std::optional<uint32_t>(5));
    }
    // An image the manager already holds under that name is not replaced.
    EXPECT_FALSE(manager.Register(a, SharedImageInfo()));

    const SyncToken token = sii.GenVerifiedSyncToken();
    EXPECT_TRUE(sync_points.IsSyncTokenReleased(token));
    EXPECT_FALSE(sync_points.IsSyncTokenReleased(SyncToken(
        token.namespace_id(), token.command_buffer_id(), token.release_count() + 1)));
    // The token is the interface's own and already released, so the image leaves the manager
    // during the call, while the other one stays.
    sii.DestroySharedImage(token, a);
    EXPECT_FALSE(manager.IsRegistered(a));
    EXPECT_TRUE(manager.IsRegistered(kept));
  }
  // What the interface still held goes with it.
  EXPECT_FALSE(manager.IsRegistered(kept));
  EXPECT_EQ(manager.image_count(), 0u);
  // The manager also refuses names by itself: first a zero mailbox, then one that was not
  // generated for a shared image.
  EXPECT_FALSE(manager.Register(Mailbox(), SharedImageInfo()));
  EXPECT_FALSE(manager.Register(Mailbox::Generate(), SharedImageInfo()));
}

TEST(GLES2InterfaceTest, TokensFilledAndVerifiedInPlace) {
  TokenMakingGL gl;
  SyncToken tokens[2];
  // GetData() is the token's own storage, so the call fills the array element directly.
  gl.GenUnverifiedSyncTokenTAVORIN(tokens[0].GetData());
  gl.GenUnverifiedSyncTokenTAVORIN(tokens[1].GetData());
  EXPECT_TRUE(tokens[0].HasData());
  EXPECT_FALSE(tokens[0].verified_flush());
  GLbyte* data[] = {tokens[0].GetData(), tokens[1].GetData()};
  gl.VerifySyncTokensTAVORIN(data, 2);
  EXPECT_TRUE(tokens[0].verified_flush());
  EXPECT_TRUE(tokens[1].verified_flush());
  // Both are verified now and share one stream, so the release count is what still tells them
  // apart.
  EXPECT_NE(tokens[0], tokens[1]);
}

}  // namespace
}  // namespace gpu

/*
 * Drives ClientResourceProvider through import, lending to the parent, return and removal, and
 * checks what the release callbacks receive. The fixture holds one provider, one fake GL context
 * and a log of releases: Import() binds a callback that appends to the log and Send() lends ids,
 * so a test reads its outcome from releases_. In ordinary use a resource is released when its
 * owner has removed it and no lent copy is left, whichever happens last. Tables cover return
 * tokens and refused returns, and a random test compares the provider with a small model. The
 * final test covers ScopedKvSurface on its own, drawing through an in-process context.
 */
#include "components/zell/client/client_resource_provider.h"

#include <stdint.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/functional/bind.h"
#include "base/logging.h"
#include "gpu/gles2_interface.h"
#include "gpu/raster_interface.h"
#include "kelvar/core/kv_canvas.h"
#include "kelvar/core/kv_color.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "zell_common/gpu/context_provider.h"
#include "zell_common/gpu/raster_context_provider.h"

namespace zell {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These tokens share one namespace and command buffer, so the release count alone tells them
// apart. Buffer 7 differs from the 9 used by the fake interfaces, which shows where a token came
// from.
gpu::SyncToken Token(uint64_t release_count) {
  return gpu::SyncToken(gpu::CommandBufferNamespace::kGpuIo,
                        gpu::CommandBufferId::FromUnsafeValue(7), release_count);
}

// Fills tokens from a counter and verifies them in place, recording each
// verification batch.
template <typename Interface>
class FakeSyncTokenInterface : public Interface {
 public:
  // The counter is raised before use, so the first token has release count 1. Tokens leave here
  // unverified.
  void GenUnverifiedSyncTokenTAVORIN(GLbyte* sync_token) override {
    gpu::SyncToken::FromData(sync_token)->Set(gpu::CommandBufferNamespace::kGpuIo,
                                              gpu::CommandBufferId::FromUnsafeValue(9),
                                              ++release_count_);
  }
  // One entry is recorded per call, so ElementsAre(3) means a single call with three tokens, not
  // three calls. Tokens without data count towards the batch but stay unverified.
  void VerifySyncTokensTAVORIN(GLbyte** sync_tokens, GLsizei count) override {
    verify_batches.push_back(count);
    for (GLsizei i = 0; i < count; ++i) {
      gpu::SyncToken* token = gpu::SyncToken::FromData(sync_tokens[i]);
      if (token->HasData())
        token->SetVerifyFlush();
    }
  }

  std::vector<GLsizei> verify_batches;

 private:
  uint64_t release_count_ = 0;
};

// AddRef and Release only count and never delete, since the tests own the object. The count starts
// at 0, so 0 after a call means every reference taken was dropped again.
class FakeContextProvider : public ContextProvider {
 public:
  void AddRef() const override { ++refs; }
  void Release() const override { --refs; }
  gpu::gles2::GLES2Interface* ContextGL() override { return &gl; }
  const gpu::Capabilities& ContextCapabilities() const override { return capabilities_; }
  gpu::SharedImageInterface* SharedImageInterface() override { return nullptr; }

  mutable int refs = 0;
  FakeSyncTokenInterface<gpu::gles2::GLES2Interface> gl;

 private:
  gpu::Capabilities capabilities_;
};

class FakeRasterContextProvider : public RasterContextProvider {
 public:
  void AddRef() const override { ++refs; }
  void Release() const override { --refs; }
  gpu::raster::RasterInterface* RasterInterface() override { return &ri; }
  const gpu::Capabilities& ContextCapabilities() const override { return capabilities_; }
  gpu::SharedImageInterface* SharedImageInterface() override { return nullptr; }

  mutable int refs = 0;
  FakeSyncTokenInterface<gpu::raster::RasterInterface> ri;

 private:
  gpu::Capabilities capabilities_;
};

// What one release callback received. Equality covers all three fields, so an expected Release
// pins the name, the token and the lost flag together; the stream operator makes mismatches
// readable.
struct Release {
  std::string name;
  gpu::SyncToken sync_token;
  bool lost;

  friend bool operator==(const Release&, const Release&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Release& release) {
    return out << release.name << " " << release.sync_token.ToDebugString()
               << (release.lost ? " lost" : "");
  }
};

ReturnedResource Return(ResourceId id, int32_t count, gpu::SyncToken sync_token = {},
                        bool lost = false) {
  return ReturnedResource(id, sync_token, gfx::GpuFenceHandle(), count, lost);
}

// Takes a raw id so that a test can return ids no import produced, such as 0 or UINT32_MAX.
ReturnedResource Return(uint32_t id, int32_t count) {
  return Return(ResourceId::FromUnsafeValue(id), count);
}

// ReturnedResource is move-only, so no initializer list.
template <typename... Returned>
std::vector<ReturnedResource> Returns(Returned... returned) {
  // The fold pushes the arguments from left to right, so the batch has the order written at the
  // call. That matters where several returns name one id.
  std::vector<ReturnedResource> list;
  (list.push_back(std::move(returned)), ...);
  return list;
}

class ClientResourceProviderTest : public ::testing::Test {
 public:
  // A GPU resource with an unverified token; its release is recorded under
  // `name`.
  ResourceId Import(const std::string& name, gpu::SyncToken sync_token = Token(1),
                    bool is_software = false) {
    TransferableResource resource = TransferableResource::MakeGpu(
        gpu::Mailbox::GenerateForSharedImage(), kZkxGL_TEXTURE_2D, sync_token, gfx::Size(4, 4),
        SharedImageFormat::SinglePlane(RGBA_8888), false);
    resource.is_software = is_software;
    // The caller's id must not survive the import: the provider assigns its own, and the first
    // import in a fresh provider yields 1, not 1000.
    resource.id = ResourceId::FromUnsafeValue(1000);
    return provider_.ImportResource(resource, ReleaseRecorder(name));
  }

  ClientResourceProvider::ReleaseCallback ReleaseRecorder(const std::string& name) {
    // The log is bound by raw pointer and the name by value, so the callback must not run after
    // releases_ is gone.
    return base::BindOnce(
        [](std::vector<Release>* releases, std::string name, const gpu::SyncToken& sync_token,
           bool lost) { releases->push_back({name, sync_token, lost}); },
        &releases_, name);
  }

  // Each occurrence of an id lends one more copy, so Send({id, id, id}) needs returns adding up to
  // 3. Dropping the returned list does not undo the lending.
  std::vector<TransferableResource> Send(const std::vector<ResourceId>& ids) {
    std::vector<TransferableResource> list;
    provider_.PrepareSendToParent(ids, &list, &context_);
    return list;
  }

  FakeContextProvider context_;
  ClientResourceProvider provider_;
  // Declared after provider_ and so destroyed before it. This relies on the provider's destructor
  // dropping callbacks unrun, which DestructionDropsCallbacksUnrun checks.
  std::vector<Release> releases_;
};

TEST_F(ClientResourceProviderTest, FrameListsCarryAssignedIdsAndVerifiedTokensOnce) {
  const ResourceId a = Import("a", Token(1));
  const ResourceId b = Import("b", Token(2));
  const ResourceId software = Import("software", gpu::SyncToken(), /*is_software=*/true);
  EXPECT_EQ(a.GetUnsafeValue(), 1u);
  EXPECT_EQ(b.GetUnsafeValue(), 2u);

  // Starts with one default entry, to show that the provider appends to the list instead of
  // replacing it: 1 + 4 = 5 entries.
  std::vector<TransferableResource> list(1);
  provider_.PrepareSendToParent({b, a, software, b}, &list, &context_);
  ASSERT_EQ(list.size(), 5u);
  EXPECT_TRUE(list[0].id.is_null()) << "entries already in the list stay in front";
  EXPECT_EQ(list[1].id, b);
  EXPECT_EQ(list[2].id, a);
  EXPECT_EQ(list[3].id, software);
  EXPECT_EQ(list[4].id, b);
  EXPECT_TRUE(list[1].sync_token().verified_flush());
  EXPECT_TRUE(list[2].sync_token().verified_flush());
  EXPECT_EQ(list[2].sync_token().release_count(), 1u);
  EXPECT_FALSE(list[3].sync_token().verified_flush());
  // One batch: b twice and a; the software resource is never verified.
  EXPECT_THAT(context_.gl.verify_batches, ElementsAre(3));
  EXPECT_EQ(context_.refs, 0) << "the verify callback dropped its reference";

  // Verified in the records, so the next frame needs no verification, and
  // then no context either.
  std::vector<TransferableResource> next;
  // A null context is accepted here because no resource in the list still needs verification. The
  // cast picks the overload, which a bare nullptr would leave ambiguous.
  provider_.PrepareSendToParent({a, b, software}, &next, static_cast<ContextProvider*>(nullptr));
  EXPECT_EQ(next.size(), 3u);
  EXPECT_THAT(context_.gl.verify_batches, ElementsAre(3));

  // b went out three times: one return of count 1 leaves it lent.
  provider_.ReceiveReturnsFromParent(Returns(Return(b, 1)));
  EXPECT_TRUE(provider_.InUseByConsumer(b));
  // b has 3 - 1 = 2 copies left, and a went out once in each of the two lists, so these counts
  // bring both to 0.
  provider_.ReceiveReturnsFromParent(Returns(Return(b, 2), Return(a, 2)));
  EXPECT_FALSE(provider_.InUseByConsumer(b));
  EXPECT_FALSE(provider_.InUseByConsumer(a));
  EXPECT_THAT(releases_, IsEmpty()) << "nothing was removed";
}

TEST_F(ClientResourceProviderTest, RasterContextVerifiesAndGeneratesTokens) {
  FakeRasterContextProvider raster;
  // The token comes from the fake raster interface, so it carries command buffer 9. Finding 9
  // again in the sent list shows that verification kept the token and only marked it.
  const ResourceId a = Import("a", ClientResourceProvider::GenerateSyncTokenHelper(&raster.ri));
  std::vector<TransferableResource> list;
  provider_.PrepareSendToParent({a}, &list, &raster);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_TRUE(list[0].sync_token().verified_flush());
  EXPECT_EQ(list[0].sync_token().command_buffer_id().GetUnsafeValue(), 9u);
  EXPECT_THAT(raster.ri.verify_batches, ElementsAre(1));
  EXPECT_EQ(raster.refs, 0);

  // The helper also accepts a GL interface. It only generates the token; verification is left to
  // the time of sending.
  const gpu::SyncToken generated = ClientResourceProvider::GenerateSyncTokenHelper(&context_.gl);
  EXPECT_TRUE(generated.HasData());
  EXPECT_FALSE(generated.verified_flush());
}

TEST_F(ClientResourceProviderTest, ReturnsReleaseRemovedResourcesInIdOrder) {
  std::vector<ResourceId> ids;
  for (const char* name : {"1", "2", "3", "4", "5"})
    ids.push_back(Import(name, Token(10)));
  Send(ids);
  provider_.RemoveImportedResource(ids[4]);
  provider_.RemoveImportedResource(ids[2]);
  EXPECT_THAT(releases_, IsEmpty()) << "lent resources wait for their return";

  // The batch runs 5, 4, 3 but the releases are expected as 3, 5, so the order follows the ids and
  // not the parent. Resource 4 still has its owner, so its return only updates the record.
  provider_.ReceiveReturnsFromParent(Returns(Return(ids[4], 1, Token(55)),
                                              Return(ids[3], 1, Token(44), /*lost=*/true),
                                              Return(ids[2], 1, Token(33), /*lost=*/true)));
  EXPECT_THAT(releases_,
              ElementsAre(Release{"3", Token(33), true}, Release{"5", Token(55), false}));
  EXPECT_EQ(provider_.num_resources_for_testing(), 3u);
  // A resource returned lost counts as in use until it is released.
  EXPECT_TRUE(provider_.InUseByConsumer(ids[3]));
  EXPECT_TRUE(provider_.InUseByConsumer(ids[0]));

  // Resource 4 is no longer lent, so removal releases it at once, with the token and lost flag
  // kept from its earlier return.
  provider_.RemoveImportedResource(ids[3]);
  EXPECT_EQ(releases_.back(), (Release{"4", Token(44), true}));
  // An empty batch changes nothing: 1 and 2 are still lent and imported.
  provider_.ReceiveReturnsFromParent({});
  EXPECT_EQ(provider_.num_resources_for_testing(), 2u);
}

// Which sync token a release gets: that of the return that brought the count
// to 0 when it carries data, else the one held before (the import token or
// an earlier return's).
TEST_F(ClientResourceProviderTest, ReleaseTokenIsTheLastReturnWithData) {
  // One round trip: lend the resource `sends` times, then return `count` copies in a batch of
  // their own.
  struct Step {
    int sends;  // Before the return.
    int32_t count;
    gpu::SyncToken sync_token;
  };
  // In the third case two copies go out. The return with Token(20) leaves one lent, so its token
  // is dropped; the next brings the count to 0 without data, and import Token(1) stands. In the
  // fourth case the first return already reaches 0, so Token(20) is stored and the empty one after
  // it does not overwrite it.
  const struct {
    const char* name;
    std::vector<Step> steps;
    gpu::SyncToken expected;
  } kCases[] = {
      {"token of the final return", {{1, 1, Token(20)}}, Token(20)},
      {"no data keeps the import token", {{1, 1, gpu::SyncToken()}}, Token(1)},
      {"a partial return's token is not kept",
       {{2, 1, Token(20)}, {0, 1, gpu::SyncToken()}},
       Token(1)},
      {"a later return without data keeps the earlier token",
       {{1, 1, Token(20)}, {1, 1, gpu::SyncToken()}},
       Token(20)},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    releases_.clear();
    const ResourceId id = Import("r", Token(1));
    for (const Step& step : c.steps) {
      for (int i = 0; i < step.sends; ++i)
        Send({id});
      provider_.ReceiveReturnsFromParent(Returns(Return(id, step.count, step.sync_token)));
    }
    // The owner removes the resource only after all steps, so the release shows the token stored
    // in the record, not one passed straight through from a return.
    provider_.RemoveImportedResource(id);
    EXPECT_THAT(releases_, ElementsAre(Release{"r", c.expected, false}));
  }
}

TEST_F(ClientResourceProviderTest, ReturnsOfOneIdInOneBatchApplyInTheParentsOrder) {
  // Splits the three copies as 1 + 2 and as 2 + 1. Either way the second return reaches 0, so its
  // Token(30) is expected; applying them in reverse would release with Token(20).
  for (bool two_first : {false, true}) {
    SCOPED_TRACE(two_first);
    releases_.clear();
    const ResourceId id = Import("r");
    Send({id, id, id});
    provider_.RemoveImportedResource(id);
    std::vector<ReturnedResource> batch;
    batch.push_back(Return(id, two_first ? 2 : 1, Token(20), /*lost=*/true));
    batch.push_back(Return(id, two_first ? 1 : 2, Token(30)));
    provider_.ReceiveReturnsFromParent(std::move(batch));
    // The lost flag accumulates: the first return set it, and the second, which is not lost, does
    // not clear it.
    EXPECT_THAT(releases_, ElementsAre(Release{"r", Token(30), true}));
  }
}

// A bad return in a batch changes nothing and does not keep the good
// returns around it from applying.
TEST_F(ClientResourceProviderTest, BadReturnsAreRefused) {
  // Each row's returns are placed between a good return of 4 and a good return of 1. INT32_MIN
  // needs its own row because subtracting it from a count of 1 overflows int32_t, so it has to be
  // refused before the arithmetic.
  const struct {
    const char* name;
    std::vector<std::pair<uint32_t, int32_t>> returns;  // (id, count)
    std::vector<std::string> released;
  } kCases[] = {
      {"count zero", {{3, 0}}, {"1", "4"}},
      {"negative count", {{3, -1}}, {"1", "4"}},
      {"count above the copies lent", {{3, 2}}, {"1", "4"}},
      {"most negative count", {{3, INT32_MIN}}, {"1", "4"}},
      {"released id between imported ones", {{2, 1}}, {"1", "4"}},
      {"id zero", {{0, 1}}, {"1", "4"}},
      {"id never handed out", {{UINT32_MAX, 1}}, {"1", "4"}},
      {"second return of one lending", {{3, 1}, {3, 1}}, {"1", "3", "4"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh provider for each row makes the ids start at 1 again, so the name of each resource
    // equals its id.
    ClientResourceProvider provider;
    std::vector<Release> releases;
    auto recorder = [&releases](std::string name) {
      return base::BindOnce(
          [](std::vector<Release>* releases, std::string name, const gpu::SyncToken& token,
             bool lost) { releases->push_back({name, token, lost}); },
          &releases, name);
    };
    TransferableResource resource;
    resource.is_software = true;
    for (const char* name : {"1", "2", "3", "4"})
      provider.ImportResource(resource, recorder(name));
    auto id = [](uint32_t value) { return ResourceId::FromUnsafeValue(value); };
    provider.RemoveImportedResource(id(2));  // Released at once: id 2 is free.
    // Forgets the release of 2, so that the log holds only what the batch causes.
    releases.clear();
    std::vector<TransferableResource> list;
    provider.PrepareSendToParent({id(1), id(3), id(4)}, &list,
                                 static_cast<ContextProvider*>(nullptr));
    for (uint32_t value : {1u, 3u, 4u})
      provider.RemoveImportedResource(id(value));

    std::vector<ReturnedResource> batch;
    batch.push_back(Return(4u, 1));
    for (const auto& [returned_id, count] : c.returns)
      batch.push_back(Return(returned_id, count));
    batch.push_back(Return(1u, 1));
    // All three resources have been removed by their owner, so a good return releases at once. The
    // expected names are in id order although 4 comes first in the batch.
    provider.ReceiveReturnsFromParent(std::move(batch));

    std::vector<std::string> released;
    for (const Release& release : releases)
      released.push_back(release.name);
    EXPECT_EQ(released, c.released);
    // Two releases mean that 3 was left alone. It must still be lent exactly once, so one valid
    // return releases it, which a count changed by the bad return would not allow.
    if (released.size() == 2) {
      EXPECT_TRUE(provider.InUseByConsumer(id(3)));
      provider.ReceiveReturnsFromParent(Returns(Return(3u, 1)));
      EXPECT_EQ(releases.back().name, "3");
    }
    EXPECT_EQ(provider.num_resources_for_testing(), 0u);
  }
}

TEST_F(ClientResourceProviderTest, RemovingAnUnlentResourceReleasesItAtOnce) {
  const ResourceId a = Import("a", Token(5));
  provider_.RemoveImportedResource(a);
  EXPECT_THAT(releases_, ElementsAre(Release{"a", Token(5), false}));

  // The callback may use the provider: the record is gone by then.
  TransferableResource resource;
  resource.set_sync_token(Token(6));
  // The callback imports while RemoveImportedResource is still running, so the provider's table
  // can change under that call. Nothing found in the table beforehand may be relied on after a
  // callback runs.
  const ResourceId b = provider_.ImportResource(
      resource, base::BindOnce(
                    [](ClientResourceProviderTest* test, const gpu::SyncToken& token, bool lost) {
                      test->releases_.push_back({"b", token, lost});
                      test->Import("c");
                    },
                    this));
  // Gives the table another record next to b when the callback inserts c.
  Import("d");
  provider_.RemoveImportedResource(b);
  EXPECT_THAT(releases_, ElementsAre(Release{"a", Token(5), false}, Release{"b", Token(6), false}));
  EXPECT_EQ(provider_.num_resources_for_testing(), 2u) << "d, and c imported by the callback";
}

TEST_F(ClientResourceProviderTest, ReleaseAllExportedResources) {
  for (bool lose : {false, true}) {
    SCOPED_TRACE(lose);
    ClientResourceProvider provider;
    releases_.clear();
    TransferableResource resource;
    resource.is_software = true;
    resource.set_sync_token(Token(3));
    const ResourceId kept = provider.ImportResource(resource, ReleaseRecorder("kept"));
    const ResourceId removed_a = provider.ImportResource(resource, ReleaseRecorder("a"));
    const ResourceId unlent = provider.ImportResource(resource, ReleaseRecorder("unlent"));
    const ResourceId removed_b = provider.ImportResource(resource, ReleaseRecorder("b"));
    std::vector<TransferableResource> list;
    // removed_b is lent twice, so the call under test has to drop all copies of a resource, not
    // just one.
    provider.PrepareSendToParent({removed_b, kept, removed_a, removed_b}, &list,
                                 static_cast<ContextProvider*>(nullptr));
    // Removed in the order b, a, while the releases below are expected as a, b, which is id order.
    provider.RemoveImportedResource(removed_b);
    provider.RemoveImportedResource(removed_a);

    provider.ReleaseAllExportedResources(lose);
    EXPECT_THAT(releases_, ElementsAre(Release{"a", Token(3), lose}, Release{"b", Token(3), lose}));
    // kept and unlent remain because their owner has not removed them; ending the lending alone
    // does not release a resource.
    EXPECT_EQ(provider.num_resources_for_testing(), 2u);
    EXPECT_EQ(provider.InUseByConsumer(kept), lose) << "count 0; in use only when lost";
    EXPECT_FALSE(provider.InUseByConsumer(unlent));
    // Nothing is lent any more: a late return is refused.
    provider.ReceiveReturnsFromParent(Returns(Return(kept, 1)));
    EXPECT_EQ(provider.InUseByConsumer(kept), lose);
  }
}

TEST_F(ClientResourceProviderTest, ShutdownReleasesEverythingAsLost) {
  // Shutting down with nothing imported is allowed and releases nothing.
  provider_.ShutdownAndReleaseAllResources();
  EXPECT_THAT(releases_, IsEmpty());

  // Covers three states at shutdown: a is lent and owned, b is lent and removed, c was never lent.
  // Each is released exactly once and as lost, with its import token.
  const ResourceId a = Import("a", Token(1));
  const ResourceId b = Import("b", Token(2));
  Import("c", Token(3));
  Send({a, b});
  provider_.RemoveImportedResource(b);
  provider_.ShutdownAndReleaseAllResources();
  EXPECT_THAT(releases_, ElementsAre(Release{"a", Token(1), true}, Release{"b", Token(2), true},
                                     Release{"c", Token(3), true}));
  EXPECT_EQ(provider_.num_resources_for_testing(), 0u);
}

TEST_F(ClientResourceProviderTest, DestructionDropsCallbacksUnrun) {
  {
    // The scope ends with the resource still imported. An owner that depends on its callback must
    // remove the resource or shut the provider down before destroying it.
    ClientResourceProvider provider;
    provider.ImportResource(TransferableResource(), ReleaseRecorder("a"));
  }
  EXPECT_THAT(releases_, IsEmpty());
}

TEST_F(ClientResourceProviderTest, IdsWrapWithoutReusingIdsInUse) {
  const ResourceId one = Import("one");
  const ResourceId two = Import("two");
  // The next import takes the largest id itself, and the one after that wraps to 1.
  provider_.set_next_id_for_testing(ClientResourceProvider::kMaxResourceId);
  const ResourceId last = Import("last");
  EXPECT_EQ(last.GetUnsafeValue(), ClientResourceProvider::kMaxResourceId);
  // 1 and 2 are still imported: the wrapped counter skips them.
  const ResourceId wrapped = Import("wrapped");
  EXPECT_EQ(wrapped.GetUnsafeValue(), 3u);

  for (ResourceId id : {one, two, last, wrapped})
    provider_.RemoveImportedResource(id);
  EXPECT_THAT(releases_, ElementsAre(Release{"one", Token(1), false},
                                     Release{"two", Token(1), false},
                                     Release{"last", Token(1), false},
                                     Release{"wrapped", Token(1), false}));

  // The values above the largest id are never handed out.
  provider_.set_next_id_for_testing(ClientResourceProvider::kMaxResourceId + 1);
  EXPECT_EQ(Import("again").GetUnsafeValue(), 1u);
}

// EXPECT_DEATH runs its statement in a child process, so the provider in this process is unchanged
// and can serve all the checks.
TEST_F(ClientResourceProviderTest, ProgrammingErrorsAreFatal) {
  EXPECT_DEATH(provider_.ImportResource(TransferableResource(),
                                        ClientResourceProvider::ReleaseCallback()),
               "release callback");
  EXPECT_DEATH(provider_.RemoveImportedResource(ResourceId::FromUnsafeValue(4)), "not imported");
  // Its token carries data and is unverified, so sending it needs a context, unlike the software
  // resources other tests send with null.
  const ResourceId gpu = Import("gpu");
  std::vector<TransferableResource> list;
  EXPECT_DEATH(provider_.PrepareSendToParent({gpu}, &list, static_cast<ContextProvider*>(nullptr)),
               "need a context");
  EXPECT_DEATH(provider_.InUseByConsumer(ResourceId::FromUnsafeValue(9)), "not imported");
}

// Random lending, removal and return batches (bad returns included) against
// a per-id model of the bookkeeping.
TEST_F(ClientResourceProviderTest, RandomBatchesMatchAModel) {
  // The expected state of one imported resource. The entry is erased on release, so the map's size
  // equals the provider's resource count.
  struct Model {
    int32_t lent = 0;
    bool removed = false;
    gpu::SyncToken sync_token;
    bool lost = false;
  };
  std::map<uint32_t, Model> model;
  std::vector<Release> expected;
  // The fixed seed makes a failing round repeatable with the same standard library.
  std::mt19937 random(7);
  // Returns a value from 0 to bound - 1. The bound must be at least 1, since 0 - 1 wraps around to
  // the largest uint32_t.
  auto pick = [&](uint32_t bound) {
    return std::uniform_int_distribution<uint32_t>(0, bound - 1)(random);
  };
  TransferableResource resource;
  resource.is_software = true;
  // Refused returns are logged; there are many here.
  struct RestoreMinLogLevel {
    ~RestoreMinLogLevel() { logging::SetMinLogLevel(level); }
    const logging::LogSeverity level = logging::GetMinLogLevel();
  } restore_min_log_level;
  logging::SetMinLogLevel(logging::LOGGING_ERROR);
  for (int round = 0; round < 300; ++round) {
    for (uint32_t i = pick(4); i > 0; --i) {
      resource.set_sync_token(Token(round));
      const ResourceId id = provider_.ImportResource(resource, ReleaseRecorder("r"));
      model[id.GetUnsafeValue()].sync_token = Token(round);
    }
    std::vector<ResourceId> send;
    for (const auto& [id, entry] : model) {
      // Adds 0 to 2 copies of each resource, and none once its owner has removed it.
      for (uint32_t copies = pick(3); copies > 0 && !entry.removed; --copies)
        send.push_back(ResourceId::FromUnsafeValue(id));
    }
    std::shuffle(send.begin(), send.end(), random);
    std::vector<TransferableResource> list;
    provider_.PrepareSendToParent(send, &list, static_cast<ContextProvider*>(nullptr));
    for (ResourceId id : send)
      ++model[id.GetUnsafeValue()].lent;

    // Returns of lent copies, split at random, plus bad ones.
    std::vector<ReturnedResource> batch;
    for (auto& [id, entry] : model) {
      // `left` keeps the parts within what is lent: with 3 copies, counts of 2 and 1 may follow,
      // or the rest may stay out for a later round.
      int32_t left = entry.lent;
      while (left > 0 && pick(3) != 0) {
        const int32_t count = 1 + static_cast<int32_t>(pick(static_cast<uint32_t>(left)));
        left -= count;
        batch.push_back(Return(ResourceId::FromUnsafeValue(id), count,
                               pick(2) ? Token(1000 + round) : gpu::SyncToken(), pick(4) == 0));
      }
    }
    // Up to three extra returns. One with a random id can still hit a lent resource with a count
    // of 1 or 2 and be valid; the model applies the same checks, so it need not be bad.
    for (uint32_t i = pick(4); i > 0; --i) {
      if (model.empty() || pick(2)) {
        // Mostly ids released already or never handed out.
        batch.push_back(Return(pick(static_cast<uint32_t>(model.size()) + 8),
                               static_cast<int32_t>(pick(5)) - 2));
        continue;
      }
      auto it = std::next(model.begin(), pick(static_cast<uint32_t>(model.size())));
      // Zero, negative, and one above the copies lent: these are refused wherever the shuffle puts
      // them, because earlier returns can only lower the count.
      const int32_t bad_counts[] = {0, -1, it->second.lent + 1};
      batch.push_back(Return(ResourceId::FromUnsafeValue(it->first), bad_counts[pick(3)]));
    }
    std::shuffle(batch.begin(), batch.end(), random);
    // The model applies the batch in id order, ties in batch order.
    std::vector<size_t> order(batch.size());
    for (size_t i = 0; i < order.size(); ++i)
      order[i] = i;
    // Sorts indexes and leaves the batch as it is, since the provider must receive the shuffled
    // order. The sort must be stable: among returns of one id, the one that reaches 0 decides the
    // token.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return batch[a].id < batch[b].id; });
    for (size_t i : order) {
      const ReturnedResource& returned = batch[i];
      auto it = model.find(returned.id.GetUnsafeValue());
      // The count is compared with what earlier returns in this batch have left. With 2 lent,
      // counts 1 and 2 apply the first and refuse the second.
      if (it == model.end() || returned.count <= 0 || returned.count > it->second.lent)
        continue;
      Model& entry = it->second;
      entry.lent -= returned.count;
      entry.lost |= returned.lost;
      if (entry.lent == 0 && returned.sync_token.HasData())
        entry.sync_token = returned.sync_token;
    }
    // Releases are collected after the whole batch is applied. The map iterates by id, which gives
    // the id order expected of the provider.
    for (auto it = model.begin(); it != model.end();) {
      if (it->second.removed && it->second.lent == 0) {
        expected.push_back({"r", it->second.sync_token, it->second.lost});
        it = model.erase(it);
      } else {
        ++it;
      }
    }
    // The batch is moved away here, so the model has to read it first.
    provider_.ReceiveReturnsFromParent(std::move(batch));
    // Compares the whole history, so order and duplicates count as well as the latest round's
    // releases.
    ASSERT_EQ(releases_, expected) << "round " << round;

    // Owners remove some resources; unlent ones are released at once.
    for (auto it = model.begin(); it != model.end();) {
      // Removes about a quarter of the resources that still have an owner, each at most once.
      // Those still lent stay in the model until a later batch returns them.
      if (it->second.removed || pick(4) != 0) {
        ++it;
        continue;
      }
      provider_.RemoveImportedResource(ResourceId::FromUnsafeValue(it->first));
      it->second.removed = true;
      if (it->second.lent == 0) {
        expected.push_back({"r", it->second.sync_token, it->second.lost});
        it = model.erase(it);
      } else {
        ++it;
      }
    }
    ASSERT_EQ(releases_, expected) << "round " << round;
    ASSERT_EQ(provider_.num_resources_for_testing(), model.size());
    for (const auto& [id, entry] : model) {
      ASSERT_EQ(provider_.InUseByConsumer(ResourceId::FromUnsafeValue(id)),
                entry.lent > 0 || entry.lost)
          << "id " << id;
    }
  }
  // Guards against a run that releases almost nothing, in which the comparisons above would prove
  // little.
  EXPECT_GT(releases_.size(), 100u);
}

TEST(ScopedKvSurfaceTest, DrawsIntoTheTexture) {
  kv_sp<ZkxDirectContext> context = ZkxDirectContext::MakeInProcess();
  ZkxBackendTexture texture = context->createBackendTexture(
      8, 4, ZkxBackendFormat::MakeGL(kZkxGL_RGBA8), ZkxMipmapped::kNo, ZkxRenderable::kYes);
  ZkxGLTextureInfo info;
  ASSERT_TRUE(texture.getGLTextureInfo(&info));
  {
    // The inner scope destroys the wrapper before the pixel is read, so the clear must have
    // reached the texture by then.
    ClientResourceProvider::ScopedKvSurface scoped(
        context.get(), gpu::Capabilities(), KvColorSpace::MakeSRGB(), info.fID, info.fTarget,
        gfx::Size(8, 4), RGBA_8888, KvSurfaceProps(), 1);
    ASSERT_TRUE(scoped.surface());
    EXPECT_EQ(scoped.surface()->width(), 8);
    EXPECT_EQ(scoped.surface()->height(), 4);
    scoped.surface()->getCanvas()->clear(KvColorSetARGB(255, 0, 0, 255));
  }
  // (7, 3) is the last pixel of the 8 x 4 texture, so the clear covered the full size and not just
  // a corner.
  EXPECT_EQ(texture.store().getColor(7, 3), KvColorSetARGB(255, 0, 0, 255));

  // An id that names no texture in this context gives a null surface instead of a crash, so
  // callers have to check surface() before drawing.
  ClientResourceProvider::ScopedKvSurface unknown(
      context.get(), gpu::Capabilities(), KvColorSpace::MakeSRGB(), info.fID + 1000,
      info.fTarget, gfx::Size(8, 4), RGBA_8888, KvSurfaceProps(), 1);
  EXPECT_FALSE(unknown.surface());
  context->deleteBackendTexture(texture);
}

}  // namespace
}  // namespace zell

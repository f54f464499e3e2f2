/*
 * Keeps a table, ordered by id, of resources lent to the parent, with the number of copies out,
 * the owner's removal and the release state held per resource. Sending raises the count and
 * returns lower it. A record leaves once the owner has removed it and the count is zero, whichever
 * happens last, while shutdown drops them all regardless. Each release path takes the callback out
 * of the table and finishes changing the table before running it, because the callback may
 * re-enter the provider. A separate scoped class wraps a GL texture as a drawing surface.
 */
#include "components/zell/client/client_resource_provider.h"

#include <algorithm>
#include <utility>

#include "base/check.h"
#include "base/check_op.h"
#include "base/functional/bind.h"
#include "base/logging.h"
#include "base/memory/scoped_refptr.h"
#include "gpu/gles2_interface.h"
#include "gpu/raster_interface.h"
#include "kelvar/gpu/zkx_backend_surface.h"
#include "kelvar/gpu/zkx_direct_context.h"
#include "zell_common/gpu/context_provider.h"
#include "zell_common/gpu/raster_context_provider.h"
#include "zell_common/resources/resource_format_utils.h"

namespace zell {

namespace {

// Applies one return to a record's bookkeeping. A return that answers no
// lending (count not positive) or more lendings than are outstanding is
// refused: trusting it would release the resource while the parent may
// still read it.
template <typename Record>
void ApplyReturn(Record& record, const ReturnedResource& returned) {
  // A bad return is dropped whole, not clamped: with 2 copies lent, a return of 3 leaves the count
  // at 2 and its lost flag and token unused. A negative count would otherwise raise the count when
  // subtracted.
  if (returned.count <= 0 || returned.count > record.export_count) {
    DLOG(WARNING) << "refusing return of resource " << returned.id << " with count "
                  << returned.count << ", " << record.export_count << " lent";
    return;
  }
  record.export_count -= returned.count;
  // Sticky: once one return reports the content lost, a later intact return does not clear it.
  record.release_lost |= returned.lost;
  // With 3 copies lent, a return of 2 with token A followed by a return of 1 with token B leaves
  // B, because A arrives while a copy is still out.
  if (record.export_count == 0 && returned.sync_token.HasData())
    record.release_sync_token = returned.sync_token;
}

}  // namespace

// The release token starts as a copy of the import token, so a resource that is never lent still
// hands its owner a token. Verification in PrepareSendToParentInternal changes the token inside
// `resource`, not this copy.
ClientResourceProvider::ImportRecord::ImportRecord(const TransferableResource& resource_in,
                                                   ResourceId id,
                                                   ReleaseCallback release_callback_in)
    : resource(resource_in),
      release_callback(std::move(release_callback_in)),
      release_sync_token(resource_in.mailbox_holder.sync_token) {
  // Overwrites whatever id the caller's struct held, so that copies sent to the parent carry the
  // id by which their returns are looked up.
  resource.id = id;
}

// The table stores records contiguously and shifts them on insert, erase and compaction, so they
// must be movable. The once-only callback rules out copying.
ClientResourceProvider::ImportRecord::ImportRecord(ImportRecord&&) = default;
ClientResourceProvider::ImportRecord& ClientResourceProvider::ImportRecord::operator=(
    ImportRecord&&) = default;
ClientResourceProvider::ImportRecord::~ImportRecord() = default;

ClientResourceProvider::ClientResourceProvider() = default;
ClientResourceProvider::~ClientResourceProvider() = default;

// static
gpu::SyncToken ClientResourceProvider::GenerateSyncTokenHelper(gpu::gles2::GLES2Interface* gl) {
  gpu::SyncToken sync_token;
  // Writes the token in place and leaves it unverified; verification is put off until the resource
  // is sent, where many tokens share one call.
  gl->GenUnverifiedSyncTokenTAVORIN(sync_token.GetData());
  return sync_token;
}

// static
gpu::SyncToken ClientResourceProvider::GenerateSyncTokenHelper(
    gpu::raster::RasterInterface* ri) {
  gpu::SyncToken sync_token;
  ri->GenUnverifiedSyncTokenTAVORIN(sync_token.GetData());
  return sync_token;
}

ResourceId ClientResourceProvider::ImportResource(const TransferableResource& resource,
                                                  ReleaseCallback release_callback) {
  // The release paths run the callback without testing it, so null has to be stopped here.
  CHECK(!release_callback.is_null()) << "imported resources need a release callback";
  // After the wrap an id may still be in use; every one is never in use at
  // once, so the search ends.
  CHECK_LT(imported_resources_.size(), size_t{kMaxResourceId});
  ResourceId id;
  auto position = imported_resources_.end();
  while (true) {
    // The limit lies below the uint32_t maximum, so the increment after handing out 4294964294
    // gives 4294964295 without overflow, and the next import restarts at 1.
    if (next_id_ > kMaxResourceId)
      next_id_ = first_id_;
    id = ResourceId::FromUnsafeValue(next_id_++);
    // The lookup yields either the id itself or the place where it belongs, which then serves as
    // the insertion hint. With 1, 2 and 4 imported and the search starting at 1, it settles on 3
    // with the position at 4.
    position = imported_resources_.lower_bound(id);
    if (position == imported_resources_.end() || position->first != id)
      break;
  }
  imported_resources_.insert(position,
                             {id, ImportRecord(resource, id, std::move(release_callback))});
  return id;
}

void ClientResourceProvider::RemoveImportedResource(ResourceId id) {
  auto it = imported_resources_.find(id);
  CHECK(it != imported_resources_.end()) << "removing resource " << id << ", not imported";
  ImportRecord& record = it->second;
  // Set before the count is tested: if copies are out, this flag is what lets the return that
  // brings the count to zero release the record.
  record.owner_removed = true;
  if (record.export_count != 0)
    return;
  // The table change is complete before the owner's code runs.
  ReleaseCallback release_callback = std::move(record.release_callback);
  // Copied out because `record` refers into the table and dies with the erase below.
  const gpu::SyncToken sync_token = record.release_sync_token;
  const bool lost = record.release_lost;
  imported_resources_.erase(it);
  std::move(release_callback).Run(sync_token, lost);
}

void ClientResourceProvider::PrepareSendToParent(const std::vector<ResourceId>& resource_ids,
                                                 std::vector<TransferableResource>* list,
                                                 ContextProvider* context_provider) {
  // The null check sits inside the callback, which runs only if some token needs verifying, so a
  // list of software resources passes with a null context.
  PrepareSendToParentInternal(
      resource_ids, list,
      base::BindOnce(
          [](scoped_refptr<ContextProvider> provider, std::vector<GLbyte*>* sync_tokens) {
            CHECK(provider) << "sync tokens need a context to be verified";
            provider->ContextGL()->VerifySyncTokensTAVORIN(
                sync_tokens->data(), static_cast<GLsizei>(sync_tokens->size()));
          },
          scoped_refptr<ContextProvider>(context_provider)));
}

void ClientResourceProvider::PrepareSendToParent(const std::vector<ResourceId>& resource_ids,
                                                 std::vector<TransferableResource>* list,
                                                 RasterContextProvider* context_provider) {
  PrepareSendToParentInternal(
      resource_ids, list,
      base::BindOnce(
          [](scoped_refptr<RasterContextProvider> provider,
             std::vector<GLbyte*>* sync_tokens) {
            CHECK(provider) << "sync tokens need a context to be verified";
            provider->RasterInterface()->VerifySyncTokensTAVORIN(
                sync_tokens->data(), static_cast<GLsizei>(sync_tokens->size()));
          },
          scoped_refptr<RasterContextProvider>(context_provider)));
}

void ClientResourceProvider::PrepareSendToParentInternal(
    const std::vector<ResourceId>& resource_ids,
    std::vector<TransferableResource>* list,
    VerifyCallback verify_callback) {
  // These pointers stay good only while nothing is inserted into or erased from the table, which
  // holds until this method ends.
  std::vector<ImportRecord*> records;
  records.reserve(resource_ids.size());
  for (ResourceId id : resource_ids)
    records.push_back(&GetRecord(id));

  // Tokens are verified in place, in the records, so each is verified once.
  std::vector<GLbyte*> unverified_sync_tokens;
  for (ImportRecord* record : records) {
    gpu::SyncToken& sync_token = record->resource.mailbox_holder.sync_token;
    if (!record->resource.is_software && !sync_token.verified_flush())
      unverified_sync_tokens.push_back(sync_token.GetData());
  }
  // Must come before the copies are appended, or the parent would receive tokens still marked
  // unverified.
  if (!unverified_sync_tokens.empty())
    std::move(verify_callback).Run(&unverified_sync_tokens);

  list->reserve(list->size() + records.size());
  for (ImportRecord* record : records) {
    list->push_back(record->resource);
    // An id listed twice counts as two lendings, so two copies have to come back before the
    // resource can be released.
    ++record->export_count;
  }
}

void ClientResourceProvider::ReceiveReturnsFromParent(std::vector<ReturnedResource> resources) {
  // Sorted as (id, position) pairs: cheap to move, and among returns of one
  // id the parent's order decides which sync token is the last.
  std::vector<std::pair<ResourceId, size_t>> order;
  order.reserve(resources.size());
  for (size_t i = 0; i < resources.size(); ++i)
    order.emplace_back(resources[i].id, i);
  std::sort(order.begin(), order.end());

  std::vector<base::OnceClosure> releases;
  releases.reserve(resources.size());

  // One merged walk over the table and the sorted returns; records that
  // stay are moved down to `keep`, released ones are left behind and the
  // tail is erased at the end.
  auto keep = imported_resources_.begin();
  // `keep` never passes `scan`: records before `keep` stay, and those between the two are released
  // or moved from. Take a table of 1, 2 and 5, where 2 is removed by its owner with one copy lent,
  // and returns for 2 and 9. Record 1 stays, 2 is released, 5 moves into its slot, 9 matches
  // nothing, and the erase leaves 1 and 5.
  auto scan = imported_resources_.begin();
  const auto table_end = imported_resources_.end();
  auto returned = order.begin();
  while (scan != table_end) {
    if (returned == order.end()) {
      // Moving `keep` to the end also makes the final erase a no-op.
      if (keep == scan) {
        // Nothing dropped so far: the rest stays where it is.
        keep = table_end;
        break;
      }
      *keep++ = std::move(*scan++);
      continue;
    }
    if (returned->first < scan->first) {
      // Not imported, or released already: nothing to return to.
      ++returned;
      continue;
    }
    if (scan->first < returned->first) {
      // The test avoids moving a record onto itself while nothing has been dropped yet.
      if (keep != scan)
        *keep = std::move(*scan);
      ++keep;
      ++scan;
      continue;
    }
    ImportRecord& record = scan->second;
    // All returns of one id are applied before the release test, so a count of 3 answered by
    // returns of 1 and 2 produces a single release.
    for (; returned != order.end() && returned->first == scan->first; ++returned)
      ApplyReturn(record, resources[returned->second]);
    if (record.owner_removed && record.export_count == 0) {
      // Token and flag are bound by value, since this slot is about to be overwritten or erased.
      releases.push_back(base::BindOnce(std::move(record.release_callback),
                                        record.release_sync_token, record.release_lost));
      ++scan;
      continue;
    }
    if (keep != scan)
      *keep = std::move(*scan);
    ++keep;
    ++scan;
  }
  if (keep != table_end)
    imported_resources_.erase(keep, table_end);

  // The list is local and no table iterator is used from here on, so callbacks may import or
  // remove resources freely.
  for (base::OnceClosure& release : releases)
    std::move(release).Run();
}

void ClientResourceProvider::ReleaseAllExportedResources(bool lose) {
  std::vector<base::OnceClosure> releases;
  auto keep = imported_resources_.begin();
  for (auto scan = imported_resources_.begin(); scan != imported_resources_.end(); ++scan) {
    ImportRecord& record = scan->second;
    if (record.export_count != 0) {
      // Returns that still arrive for these copies are then refused by ApplyReturn, or match no
      // record, unless the resource has been lent again.
      record.export_count = 0;
      record.release_lost |= lose;
      // Only records that had copies out need this test: a removed record with a count of zero is
      // released at once and never stays in the table.
      if (record.owner_removed) {
        releases.push_back(base::BindOnce(std::move(record.release_callback),
                                          record.release_sync_token, record.release_lost));
        continue;
      }
    }
    if (keep != scan)
      *keep = std::move(*scan);
    ++keep;
  }
  imported_resources_.erase(keep, imported_resources_.end());

  for (base::OnceClosure& release : releases)
    std::move(release).Run();
}

void ClientResourceProvider::ShutdownAndReleaseAllResources() {
  // Detached first, so callbacks see an empty provider.
  auto records = std::move(imported_resources_).extract();
  // Makes the table definitely empty, whatever state the extraction left it in.
  imported_resources_.clear();
  // Lost is passed as true whatever the record says. Resources that a callback imports go into the
  // provider's table, not into `records`, so this loop does not release them.
  for (auto& [id, record] : records)
    std::move(record.release_callback).Run(record.release_sync_token, true);
}

void ClientResourceProvider::ValidateResource(ResourceId id) const {}

bool ClientResourceProvider::InUseByConsumer(ResourceId id) {
  const ImportRecord& record = GetRecord(id);
  return record.export_count > 0 || record.release_lost;
}

// The reference is valid only until the next insert into or erase from the table.
ClientResourceProvider::ImportRecord& ClientResourceProvider::GetRecord(ResourceId id) {
  auto it = imported_resources_.find(id);
  CHECK(it != imported_resources_.end()) << "resource " << id << " is not imported";
  return it->second;
}

ClientResourceProvider::ScopedKvSurface::ScopedKvSurface(ZkxDirectContext* context,
                                                         const gpu::Capabilities& capabilities,
                                                         kv_sp<KvColorSpace> color_space,
                                                         unsigned int texture_id,
                                                         unsigned int texture_target,
                                                         const gfx::Size& size,
                                                         ResourceFormat format,
                                                         KvSurfaceProps surface_props,
                                                         int msaa_sample_count) {
  ZkxGLTextureInfo texture_info;
  texture_info.fTarget = texture_target;
  texture_info.fID = texture_id;
  // The storage format depends on the context's capabilities as well as on the resource format, so
  // `capabilities` should describe the context that owns the texture.
  texture_info.fFormat = TextureStorageFormat(format, capabilities.angle_rgbx_internal_format);
  ZkxBackendTexture backend_texture(size.width(), size.height(), ZkxMipmapped::kNo, texture_info);
  surface_ = KvSurface::MakeFromBackendTexture(
      context, backend_texture, kTopLeft_ZkxSurfaceOrigin, msaa_sample_count,
      ResourceFormatToClosestKvColorType(/*gpu_compositing=*/true, format),
      std::move(color_space), &surface_props);
}

ClientResourceProvider::ScopedKvSurface::~ScopedKvSurface() {
  // The surface is null if its creation failed. Otherwise pending drawing is submitted here, so a
  // sync token meant to cover it has to be generated after this object is destroyed.
  if (surface_)
    surface_->flushAndSubmit();
}

}  // namespace zell

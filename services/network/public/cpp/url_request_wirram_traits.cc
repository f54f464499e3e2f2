/*
 * Converts received URL request records into the network types and refuses those that do not fit.
 * A Read call on an outer record can run the converters of the records nested in it, so a bad
 * header or body element fails the whole read through a chain of false returns. The converters
 * build a local value and move it to the output as their last step, which leaves the output
 * untouched on failure; the header pair is the exception and reads straight into it. GetTag alone
 * serves the writing side, naming the union member that an element is sent as.
 */
#include "services/network/public/cpp/url_request_wirram_traits.h"

#include <utility>

#include "services/network/public/wirram/url_request.wirram.h"

namespace wirra {

using network::wirram::DataElementDataView;

namespace {

// Rejects an empty name and the characters that would break the "name: value" line form. With a
// colon allowed, the name "A:b" and value "c" would be written as "A:b: c" and parsed back as a
// header "A". This tests for listed characters only, not for the full header name grammar.
bool IsHeaderName(const std::string& name) {
  if (name.empty())
    return false;
  for (char c : name) {
    if (c == '\r' || c == '\n' || c == '\0' || c == ':' || c == ' ' || c == '\t')
      return false;
  }
  return true;
}

bool IsHeaderValue(const std::string& value) {
  for (char c : value) {
    if (c == '\r' || c == '\n' || c == '\0')
      return false;
  }
  return true;
}

}  // namespace

// static
bool StructTraits<network::wirram::HttpRequestHeaderKeyValuePairDataView,
                  net::HttpRequestHeaders::HeaderKeyValuePair>::
    Read(network::wirram::HttpRequestHeaderKeyValuePairDataView data, Pair* out) {
  // Order matters: both strings must be read before they are tested, and && stops at the first
  // failure. Because the reads go directly into out, a false result can leave the key or value
  // filled in, so the caller must not use the pair then.
  return data.ReadKey(&out->key) && data.ReadValue(&out->value) && IsHeaderName(out->key) &&
         IsHeaderValue(out->value);
}

// static
bool StructTraits<network::wirram::HttpRequestHeadersDataView, net::HttpRequestHeaders>::Read(
    network::wirram::HttpRequestHeadersDataView data, net::HttpRequestHeaders* out) {
  // Reading the vector converts one pair at a time, so a single rejected name or value fails the
  // whole list before any header is set.
  net::HttpRequestHeaders::HeaderVector pairs;
  if (!data.ReadHeaders(&pairs))
    return false;
  // Headers are set in wire order, and SetHeader replaces the value of a name already present,
  // ignoring case. The pairs "Accept: a" and "accept: b" therefore end up as one header with the
  // value "b".
  net::HttpRequestHeaders headers;
  for (const auto& pair : pairs)
    headers.SetHeader(pair.key, pair.value);
  *out = std::move(headers);
  return true;
}

// static
bool StructTraits<network::wirram::NetLogSourceDataView, net::NetLogSource>::Read(
    network::wirram::NetLogSourceDataView data, net::NetLogSource* out) {
  base::TimeTicks start_time;
  if (!data.ReadStartTime(&start_time))
    return false;
  *out = net::NetLogSource(data.source_type(), data.source_id(), start_time);
  return true;
}

// static
bool StructTraits<network::wirram::DataElementBytesDataView, network::DataElementBytes>::Read(
    network::wirram::DataElementBytesDataView data, network::DataElementBytes* out) {
  wirra_base::BigBuffer buffer;
  // A buffer can be read successfully and still be of the invalid kind, so both conditions are
  // tested before its data and size are used.
  if (!data.ReadData(&buffer) ||
      buffer.storage_type() == wirra_base::BigBufferStorageType::kInvalidBuffer) {
    return false;
  }
  // The bytes are copied into a vector that the element owns, since the local buffer is gone once
  // this function returns. The range is half open: a size of 3 copies bytes 0, 1 and 2, and a size
  // of 0 gives an empty element.
  const uint8_t* bytes = buffer.data();
  *out = network::DataElementBytes(std::vector<uint8_t>(bytes, bytes + buffer.size()));
  return true;
}

// static
bool StructTraits<network::wirram::DataElementFileDataView, network::DataElementFile>::Read(
    network::wirram::DataElementFileDataView data, network::DataElementFile* out) {
  base::FilePath path;
  base::Time expected_modification_time;
  if (!data.ReadPath(&path) || !data.ReadExpectedModificationTime(&expected_modification_time))
    return false;
  *out = network::DataElementFile(std::move(path), data.offset(), data.length(),
                                  expected_modification_time);
  return true;
}

// static
bool StructTraits<network::wirram::DataElementDataPipeDataView, network::DataElementDataPipe>::
    Read(network::wirram::DataElementDataPipeDataView data, network::DataElementDataPipe* out) {
  wirra::PendingRemote<network::wirram::DataPipeGetter> getter;
  // The element is of no use without a getter to fetch the data from, so an unbound remote is
  // refused even when the read itself succeeds.
  if (!data.ReadDataPipeGetter(&getter) || !getter.is_valid())
    return false;
  *out = network::DataElementDataPipe(std::move(getter));
  return true;
}

// static
bool StructTraits<network::wirram::DataElementChunkedDataPipeDataView,
                  network::DataElementChunkedDataPipe>::
    Read(network::wirram::DataElementChunkedDataPipeDataView data,
         network::DataElementChunkedDataPipe* out) {
  wirra::PendingRemote<network::wirram::ChunkedDataPipeGetter> getter;
  if (!data.ReadDataPipeGetter(&getter) || !getter.is_valid())
    return false;
  using ReadOnlyOnce = network::DataElementChunkedDataPipe::ReadOnlyOnce;
  *out = network::DataElementChunkedDataPipe(
      std::move(getter),
      data.read_only_once() ? ReadOnlyOnce::kReadOnlyOnce : ReadOnlyOnce::kMayReadMoreThanOnce);
  return true;
}

// static
UnionTraits<DataElementDataView, network::DataElement>::Tag
UnionTraits<DataElementDataView, network::DataElement>::GetTag(const Element& e) {
  // Only writable elements get here (the others are written as null).
  switch (e.type()) {
    case Element::Tag::kFile:
      return Tag::kFile;
    case Element::Tag::kDataPipe:
      return Tag::kDataPipe;
    case Element::Tag::kChunkedDataPipe:
      return Tag::kChunkedDataPipe;
    // Both cases leave the switch and take the bytes tag below. Listing them instead of using a
    // default lets the compiler warn when a new element type is added without a tag.
    case Element::Tag::kBytes:
    case Element::Tag::kNone:
      break;
  }
  return Tag::kBytes;
}

// static
bool UnionTraits<DataElementDataView, network::DataElement>::Read(DataElementDataView data,
                                                                  Element* out) {
  // The tag decides which member may be read, and each case reads only its own, through the
  // converter for that type above. A new union member needs a case here and one in GetTag.
  switch (data.tag()) {
    case Tag::kBytes: {
      network::DataElementBytes bytes;
      if (!data.ReadBytes(&bytes))
        return false;
      *out = Element(std::move(bytes));
      return true;
    }
    case Tag::kFile: {
      network::DataElementFile file;
      if (!data.ReadFile(&file))
        return false;
      *out = Element(std::move(file));
      return true;
    }
    case Tag::kDataPipe: {
      network::DataElementDataPipe pipe;
      if (!data.ReadDataPipe(&pipe))
        return false;
      *out = Element(std::move(pipe));
      return true;
    }
    case Tag::kChunkedDataPipe: {
      network::DataElementChunkedDataPipe pipe;
      if (!data.ReadChunkedDataPipe(&pipe))
        return false;
      *out = Element(std::move(pipe));
      return true;
    }
  }
  // Reached only when the tag matches none of the cases, which makes an unknown kind of element a
  // failed read.
  return false;
}

// static
bool StructTraits<network::wirram::URLRequestBodyDataView,
                  scoped_refptr<network::ResourceRequestBody>>::
    Read(network::wirram::URLRequestBodyDataView data, Body* out) {
  // The output is a counted reference, so a fresh body is allocated for each message. Elements are
  // read directly into its list; if one fails, the half-filled body is released on return and
  // never reaches the caller.
  auto body = base::MakeRefCounted<network::ResourceRequestBody>();
  if (!data.ReadElements(body->elements_mutable()))
    return false;
  body->set_identifier(data.identifier());
  body->set_contains_sensitive_info(data.contains_sensitive_info());
  body->set_allow_http1_for_streaming_upload(data.allow_http1_for_streaming_upload());
  *out = std::move(body);
  return true;
}

// static
bool StructTraits<network::wirram::TrustedUrlRequestParamsDataView,
                  network::ResourceRequest::TrustedParams>::
    Read(network::wirram::TrustedUrlRequestParamsDataView data, Params* out) {
  // Reads go into a local first, so if a later one fails, whatever the earlier ones produced is
  // dropped with it.
  Params params;
  if (!data.ReadIsolationInfo(&params.isolation_info) ||
      !data.ReadCookieObserver(&params.cookie_observer) ||
      !data.ReadUrlLoaderNetworkObserver(&params.url_loader_network_observer) ||
      !data.ReadDevtoolsObserver(&params.devtools_observer) ||
      !data.ReadClientSecurityState(&params.client_security_state) ||
      !data.ReadAcceptChFrameObserver(&params.accept_ch_frame_observer)) {
    return false;
  }
  params.disable_secure_dns = data.disable_secure_dns();
  params.has_user_activation = data.has_user_activation();
  params.allow_cookies_from_browser = data.allow_cookies_from_browser();
  *out = std::move(params);
  return true;
}

// static
bool StructTraits<network::wirram::WebBundleTokenParamsDataView,
                  network::ResourceRequest::WebBundleTokenParams>::
    Read(network::wirram::WebBundleTokenParamsDataView data, Params* out) {
  Params params;
  if (!data.ReadBundleUrl(&params.bundle_url) || !data.ReadToken(&params.token) ||
      !data.ReadWebBundleHandle(&params.handle)) {
    return false;
  }
  params.render_process_id = data.render_process_id();
  *out = std::move(params);
  return true;
}

// static
bool StructTraits<network::wirram::URLRequestDataView, network::ResourceRequest>::Read(
    network::wirram::URLRequestDataView data, R* out) {
  R r;
  // The chain stops at the first read that fails, leaving the later fields unread. A new field
  // that needs a Read call belongs in this chain, as an ignored result would let a bad value
  // through.
  if (!data.ReadMethod(&r.method) || !data.ReadUrl(&r.url) ||
      !data.ReadSiteForCookies(&r.site_for_cookies) ||
      !data.ReadRequestInitiator(&r.request_initiator) ||
      !data.ReadNavigationRedirectChain(&r.navigation_redirect_chain) ||
      !data.ReadIsolatedWorldOrigin(&r.isolated_world_origin) ||
      !data.ReadReferrer(&r.referrer) || !data.ReadHeaders(&r.headers) ||
      !data.ReadCorsExemptHeaders(&r.cors_exempt_headers) ||
      !data.ReadFetchIntegrity(&r.fetch_integrity) || !data.ReadRequestBody(&r.request_body) ||
      !data.ReadThrottlingProfileId(&r.throttling_profile_id) ||
      !data.ReadFetchWindowId(&r.fetch_window_id) ||
      !data.ReadDevtoolsRequestId(&r.devtools_request_id) ||
      !data.ReadDevtoolsStackId(&r.devtools_stack_id) ||
      !data.ReadTrustedParams(&r.trusted_params) ||
      !data.ReadRecursivePrefetchToken(&r.recursive_prefetch_token) ||
      !data.ReadTrustTokenParams(&r.trust_token_params) ||
      !data.ReadWebBundleTokenParams(&r.web_bundle_token_params) ||
      !data.ReadDevtoolsAcceptedStreamTypes(&r.devtools_accepted_stream_types) ||
      !data.ReadNetLogCreateInfo(&r.net_log_create_info) ||
      !data.ReadNetLogReferenceInfo(&r.net_log_reference_info)) {
    return false;
  }
  // These two enums go through a Read call that can fail, unlike the mode and destination fields
  // below, which are assigned directly from their accessors.
  if (!data.ReadReferrerPolicy(&r.referrer_policy) || !data.ReadPriority(&r.priority))
    return false;
  // Plain accessors have no failure to report, so they are copied once the fallible reads are
  // done. A field left out of this list raises no error: it silently keeps the value it was
  // constructed with.
  r.update_first_party_url_on_redirect = data.update_first_party_url_on_redirect();
  r.load_flags = data.load_flags();
  r.resource_type = data.resource_type();
  r.cors_preflight_policy = data.cors_preflight_policy();
  r.originated_from_service_worker = data.originated_from_service_worker();
  r.skip_service_worker = data.skip_service_worker();
  r.corb_detachable = data.corb_detachable();
  r.mode = data.mode();
  r.credentials_mode = data.credentials_mode();
  r.redirect_mode = data.redirect_mode();
  r.destination = data.destination();
  r.keepalive = data.keepalive();
  r.browsing_topics = data.browsing_topics();
  r.has_user_gesture = data.has_user_gesture();
  r.enable_load_timing = data.enable_load_timing();
  r.enable_upload_progress = data.enable_upload_progress();
  r.do_not_prompt_for_login = data.do_not_prompt_for_login();
  r.is_outermost_main_frame = data.is_outermost_main_frame();
  r.transition_type = data.transition_type();
  r.previews_state = data.previews_state();
  r.upgrade_if_insecure = data.upgrade_if_insecure();
  r.is_revalidating = data.is_revalidating();
  r.is_fetch_like_api = data.is_fetch_like_api();
  r.is_favicon = data.is_favicon();
  r.original_destination = data.original_destination();
  r.target_ip_address_space = data.target_ip_address_space();
  *out = std::move(r);
  return true;
}

}  // namespace wirra

// The URL request records carried as network::ResourceRequest and its
// parts. Writing hands the request's endpoints over (the observers, the
// web bundle handle and the body's getters), so the getters of records
// that hold them take the value non-const; an element that has nothing
// left to send is written as null, which the receiver refuses.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_REQUEST_WIRRAM_TRAITS_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_REQUEST_WIRRAM_TRAITS_H_

#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "base/time/time.h"
#include "base/unguessable_token.h"
#include "net/http/http_request_headers.h"
#include "net/log/net_log_source.h"
#include "services/network/public/cpp/client_security_state_wirram_traits.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/cpp/request_enums_wirram_traits.h"
#include "services/network/public/cpp/resource_request_body.h"
#include "services/network/public/cpp/site_for_cookies_wirram_traits.h"
#include "url/wirram/origin_wirram_traits.h"
#include "services/network/public/wirram/url_request.wirram-shared.h"
#include "url/wirram/url_wirram_traits.h"
#include "wirra/public/cpp/base/big_buffer.h"
#include "wirra/public/cpp/base/big_buffer_wirram_traits.h"
#include "wirra/public/cpp/base/file_path_wirram_traits.h"
#include "wirra/public/cpp/base/time_wirram_traits.h"
#include "wirra/public/cpp/base/unguessable_token_wirram_traits.h"
#include "wirra/public/cpp/bindings/traits.h"

namespace wirra {

// Maps each C++ record that makes up a network request onto its wire form and back. The static
// getters each supply one wire field from the record, and the matching Read rebuilds the record
// from a data view. The records nest: the request's getters hand out its headers, body, trusted
// parameters and web bundle parameters, and the traits for those types continue from there, down
// to the single body element. Plain values and references are only lent to the writer, while pipe
// endpoints are moved out, so a record that holds endpoints can be written in full just once.
template <>
struct StructTraits<network::wirram::HttpRequestHeaderKeyValuePairDataView,
                    net::HttpRequestHeaders::HeaderKeyValuePair> {
  using Pair = net::HttpRequestHeaders::HeaderKeyValuePair;
  static const std::string& key(const Pair& p) { return p.key; }
  static const std::string& value(const Pair& p) { return p.value; }
  static bool Read(network::wirram::HttpRequestHeaderKeyValuePairDataView data, Pair* out);
};

// Header lines are kept in order; a name or value that a header line cannot
// hold (empty name, CR, LF or NUL) is refused.
template <>
struct StructTraits<network::wirram::HttpRequestHeadersDataView, net::HttpRequestHeaders> {
  // Lends the stored vector itself, so the lines go out in the order the request holds them and
  // repeated writes give the same result.
  static const net::HttpRequestHeaders::HeaderVector& headers(const net::HttpRequestHeaders& h) {
    return h.GetHeaderVector();
  }
  // The line check belongs to reading, not to writing. A header named "X A" is written and passes
  // validation as a well-formed record, and only this call returns false for it.
  static bool Read(network::wirram::HttpRequestHeadersDataView data, net::HttpRequestHeaders* out);
};

template <>
struct StructTraits<network::wirram::NetLogSourceDataView, net::NetLogSource> {
  static uint32_t source_type(const net::NetLogSource& s) { return s.type; }
  static uint32_t source_id(const net::NetLogSource& s) { return s.id; }
  // The start time crosses as a nested record and not as a bare number, so it could be missing on
  // the wire; validation refuses a source without one.
  static base::TimeTicks start_time(const net::NetLogSource& s) { return s.start_time; }
  static bool Read(network::wirram::NetLogSourceDataView data, net::NetLogSource* out);
};

template <>
struct StructTraits<network::wirram::DataElementBytesDataView, network::DataElementBytes> {
  // Going through a big buffer view lets the size choose the transport: a body of 100 bytes can
  // stay inside the message, while one of 200 KiB goes by shared memory. The receiver gets equal
  // bytes either way.
  static wirra_base::BigBufferView data(const network::DataElementBytes& e) {
    return wirra_base::BigBufferView(e.bytes());
  }
  static bool Read(network::wirram::DataElementBytesDataView data, network::DataElementBytes* out);
};

template <>
struct StructTraits<network::wirram::DataElementFileDataView, network::DataElementFile> {
  static const base::FilePath& path(const network::DataElementFile& e) { return e.path(); }
  static uint64_t offset(const network::DataElementFile& e) { return e.offset(); }
  static uint64_t length(const network::DataElementFile& e) { return e.length(); }
  // A default base::Time() is still written as a time record and passes validation. Only a missing
  // record is refused, so an element without a known time must send the default value and not
  // nothing.
  static base::Time expected_modification_time(const network::DataElementFile& e) {
    return e.expected_modification_time();
  }
  static bool Read(network::wirram::DataElementFileDataView data, network::DataElementFile* out);
};

template <>
struct StructTraits<network::wirram::DataElementDataPipeDataView, network::DataElementDataPipe> {
  // Takes the remote out of the element, after which the element stops being writable. The union's
  // IsNull then reports it as null, which is how a second write notices that the getter is gone.
  static wirra::PendingRemote<network::wirram::DataPipeGetter> data_pipe_getter(
      network::DataElementDataPipe& e) {
    return e.ReleaseDataPipeGetter();
  }
  static bool Read(network::wirram::DataElementDataPipeDataView data,
                   network::DataElementDataPipe* out);
};

template <>
struct StructTraits<network::wirram::DataElementChunkedDataPipeDataView,
                    network::DataElementChunkedDataPipe> {
  // Moves the getter out as the plain data pipe element does, so this too works once for each
  // element.
  static wirra::PendingRemote<network::wirram::ChunkedDataPipeGetter> data_pipe_getter(
      network::DataElementChunkedDataPipe& e) {
    return e.ReleaseChunkedDataPipeGetter();
  }
  // Narrows the two-way enum to a bool: kReadOnlyOnce becomes true and any other value becomes
  // false. Read has to map the bool back to the same enum.
  static bool read_only_once(const network::DataElementChunkedDataPipe& e) {
    return e.read_only_once() == network::DataElementChunkedDataPipe::ReadOnlyOnce::kReadOnlyOnce;
  }
  static bool Read(network::wirram::DataElementChunkedDataPipeDataView data,
                   network::DataElementChunkedDataPipe* out);
};

// An element with no kind, or a pipe element whose getter was already
// written, is the union's null form.
template <>
struct UnionTraits<network::wirram::DataElementDataView, network::DataElement> {
  using Element = network::DataElement;
  using Tag = network::wirram::DataElementDataView::Tag;
  // The answer changes in the course of a write: a pipe element is writable until its getter is
  // released, and null from then on. It therefore has to be asked before the member getter runs.
  static bool IsNull(const Element& e) { return !e.IsWritable(); }
  // Assigns a default element, which has no kind, so whatever the target held before is dropped.
  static void SetToNull(Element* e) { *e = Element(); }
  static Tag GetTag(const Element& e);
  // This and the three getters below fetch one fixed kind with As, so each may be called only on
  // an element whose tag names that kind.
  static const network::DataElementBytes& bytes(const Element& e) {
    return e.As<network::DataElementBytes>();
  }
  static const network::DataElementFile& file(const Element& e) {
    return e.As<network::DataElementFile>();
  }
  // Returns a mutable reference because the data pipe traits go on to release the getter held
  // inside this very element; a copy or a const reference would not do.
  static network::DataElementDataPipe& data_pipe(Element& e) {
    return e.As<network::DataElementDataPipe>();
  }
  static network::DataElementChunkedDataPipe& chunked_data_pipe(Element& e) {
    return e.As<network::DataElementChunkedDataPipe>();
  }
  static bool Read(network::wirram::DataElementDataView data, Element* out);
};

template <>
struct StructTraits<network::wirram::URLRequestBodyDataView,
                    scoped_refptr<network::ResourceRequestBody>> {
  using Body = scoped_refptr<network::ResourceRequestBody>;
  // The body is a counted pointer, and a request without a body holds an empty one. The getters
  // below dereference it unchecked, so they rely on this being asked first.
  static bool IsNull(const Body& b) { return !b; }
  // Drops only this reference; other holders of the same body keep it.
  static void SetToNull(Body* b) { b->reset(); }
  // Gives out the body's own elements and not a copy, since writing releases the getters inside
  // them. The body is shared, so every request that holds it sees those elements as spent after
  // one of them has been written.
  static std::vector<network::DataElement>& elements(Body& b) { return *b->elements_mutable(); }
  static uint64_t identifier(const Body& b) { return b->identifier(); }
  static bool contains_sensitive_info(const Body& b) { return b->contains_sensitive_info(); }
  static bool allow_http1_for_streaming_upload(const Body& b) {
    return b->allow_http1_for_streaming_upload();
  }
  static bool Read(network::wirram::URLRequestBodyDataView data, Body* out);
};

template <>
struct StructTraits<network::wirram::TrustedUrlRequestParamsDataView,
                    network::ResourceRequest::TrustedParams> {
  using Params = network::ResourceRequest::TrustedParams;
  // The isolation info is lent and not moved, so unlike the observers it is still there after a
  // write.
  static const network::wirram::IsolationInfoPtr& isolation_info(const Params& p) {
    return p.isolation_info;
  }
  static bool disable_secure_dns(const Params& p) { return p.disable_secure_dns; }
  static bool has_user_activation(const Params& p) { return p.has_user_activation; }
  static bool allow_cookies_from_browser(const Params& p) { return p.allow_cookies_from_browser; }
  // Moving leaves an empty remote in the record. The other observer getters below work alike, so a
  // later write of the same parameters sends no observers but the same flags and isolation info.
  static wirra::PendingRemote<network::wirram::CookieAccessObserver> cookie_observer(Params& p) {
    return std::move(p.cookie_observer);
  }
  static wirra::PendingRemote<network::wirram::URLLoaderNetworkServiceObserver>
  url_loader_network_observer(Params& p) {
    return std::move(p.url_loader_network_observer);
  }
  static wirra::PendingRemote<network::wirram::DevToolsObserver> devtools_observer(Params& p) {
    return std::move(p.devtools_observer);
  }
  // An empty optional is sent as an absent state, which the receiver sees as an empty optional
  // again.
  static const std::optional<network::ClientSecurityState>& client_security_state(
      const Params& p) {
    return p.client_security_state;
  }
  static wirra::PendingRemote<network::wirram::AcceptCHFrameObserver> accept_ch_frame_observer(
      Params& p) {
    return std::move(p.accept_ch_frame_observer);
  }
  static bool Read(network::wirram::TrustedUrlRequestParamsDataView data, Params* out);
};

template <>
struct StructTraits<network::wirram::WebBundleTokenParamsDataView,
                    network::ResourceRequest::WebBundleTokenParams> {
  using Params = network::ResourceRequest::WebBundleTokenParams;
  static const GURL& bundle_url(const Params& p) { return p.bundle_url; }
  static const base::UnguessableToken& token(const Params& p) { return p.token; }
  // The handle may be empty: a request can carry the bundle's URL and token alone, and the
  // receiver then finds an invalid handle and not a refused message.
  static wirra::PendingRemote<network::wirram::WebBundleHandle> web_bundle_handle(Params& p) {
    return std::move(p.handle);
  }
  static int32_t render_process_id(const Params& p) { return p.render_process_id; }
  static bool Read(network::wirram::WebBundleTokenParamsDataView data, Params* out);
};

template <>
struct StructTraits<network::wirram::URLRequestDataView, network::ResourceRequest> {
  using R = network::ResourceRequest;
  static const std::string& method(const R& r) { return r.method; }
  static const GURL& url(const R& r) { return r.url; }
  static const net::SiteForCookies& site_for_cookies(const R& r) { return r.site_for_cookies; }
  static bool update_first_party_url_on_redirect(const R& r) {
    return r.update_first_party_url_on_redirect;
  }
  // The optionals are passed on as they are, so an absent origin stays distinct from one that is
  // present.
  static const std::optional<url::Origin>& request_initiator(const R& r) {
    return r.request_initiator;
  }
  // Unlike the optional fields, the chain has to be on the wire. A request with no redirects sends
  // an empty array, and a null array is refused.
  static const std::vector<GURL>& navigation_redirect_chain(const R& r) {
    return r.navigation_redirect_chain;
  }
  static const std::optional<url::Origin>& isolated_world_origin(const R& r) {
    return r.isolated_world_origin;
  }
  static const GURL& referrer(const R& r) { return r.referrer; }
  static net::ReferrerPolicy referrer_policy(const R& r) { return r.referrer_policy; }
  // These headers and the CORS-exempt ones below are separate fields of one type, so both go
  // through the same traits and the same line check on reading.
  static const net::HttpRequestHeaders& headers(const R& r) { return r.headers; }
  static const net::HttpRequestHeaders& cors_exempt_headers(const R& r) {
    return r.cors_exempt_headers;
  }
  // Crosses as a bare signed integer, as do the resource type, transition type and previews state.
  // Negative values survive, and no list of known values is applied here as it is to the enum
  // fields.
  static int32_t load_flags(const R& r) { return r.load_flags; }
  static int32_t resource_type(const R& r) { return r.resource_type; }
  static net::RequestPriority priority(const R& r) { return r.priority; }
  static network::wirram::CorsPreflightPolicy cors_preflight_policy(const R& r) {
    return r.cors_preflight_policy;
  }
  static bool originated_from_service_worker(const R& r) {
    return r.originated_from_service_worker;
  }
  static bool skip_service_worker(const R& r) { return r.skip_service_worker; }
  static bool corb_detachable(const R& r) { return r.corb_detachable; }
  // Enum fields are checked against their known values when the message is validated, so a number
  // outside them is refused before a request is built from it.
  static network::wirram::RequestMode mode(const R& r) { return r.mode; }
  static network::wirram::CredentialsMode credentials_mode(const R& r) {
    return r.credentials_mode;
  }
  static network::wirram::RedirectMode redirect_mode(const R& r) { return r.redirect_mode; }
  // A mandatory string: a request without integrity data sends an empty string, as a null one is
  // refused.
  static const std::string& fetch_integrity(const R& r) { return r.fetch_integrity; }
  static network::wirram::RequestDestination destination(const R& r) { return r.destination; }
  // Mutable because the body traits need to reach its elements and release their getters. An empty
  // pointer stands for a request with no body.
  static scoped_refptr<network::ResourceRequestBody>& request_body(R& r) { return r.request_body; }
  static bool keepalive(const R& r) { return r.keepalive; }
  static bool browsing_topics(const R& r) { return r.browsing_topics; }
  static bool has_user_gesture(const R& r) { return r.has_user_gesture; }
  static bool enable_load_timing(const R& r) { return r.enable_load_timing; }
  static bool enable_upload_progress(const R& r) { return r.enable_upload_progress; }
  static bool do_not_prompt_for_login(const R& r) { return r.do_not_prompt_for_login; }
  static bool is_outermost_main_frame(const R& r) { return r.is_outermost_main_frame; }
  static int32_t transition_type(const R& r) { return r.transition_type; }
  static int32_t previews_state(const R& r) { return r.previews_state; }
  static bool upgrade_if_insecure(const R& r) { return r.upgrade_if_insecure; }
  static bool is_revalidating(const R& r) { return r.is_revalidating; }
  static const std::optional<base::UnguessableToken>& throttling_profile_id(const R& r) {
    return r.throttling_profile_id;
  }
  static const std::optional<base::UnguessableToken>& fetch_window_id(const R& r) {
    return r.fetch_window_id;
  }
  static const std::optional<std::string>& devtools_request_id(const R& r) {
    return r.devtools_request_id;
  }
  static const std::optional<std::string>& devtools_stack_id(const R& r) {
    return r.devtools_stack_id;
  }
  static bool is_fetch_like_api(const R& r) { return r.is_fetch_like_api; }
  static bool is_favicon(const R& r) { return r.is_favicon; }
  static network::wirram::RequestDestination original_destination(const R& r) {
    return r.original_destination;
  }
  // Passed by mutable reference so that the nested traits can move the observers out of the
  // optional's own value.
  static std::optional<R::TrustedParams>& trusted_params(R& r) { return r.trusted_params; }
  static const std::optional<base::UnguessableToken>& recursive_prefetch_token(const R& r) {
    return r.recursive_prefetch_token;
  }
  static const network::wirram::TrustTokenParamsPtr& trust_token_params(const R& r) {
    return r.trust_token_params;
  }
  // Mutable for the same reason as the trusted parameters: the nested getter takes the bundle
  // handle out.
  static std::optional<R::WebBundleTokenParams>& web_bundle_token_params(R& r) {
    return r.web_bundle_token_params;
  }
  // Absent and empty are different answers here and both survive the trip: no list at all reads
  // back as an empty optional, while a list with no types reads back as a present, empty vector.
  static const std::optional<std::vector<network::wirram::SourceType>>&
  devtools_accepted_stream_types(const R& r) {
    return r.devtools_accepted_stream_types;
  }
  static const std::optional<net::NetLogSource>& net_log_create_info(const R& r) {
    return r.net_log_create_info;
  }
  static const std::optional<net::NetLogSource>& net_log_reference_info(const R& r) {
    return r.net_log_reference_info;
  }
  static network::wirram::IPAddressSpace target_ip_address_space(const R& r) {
    return r.target_ip_address_space;
  }
  // The target may already hold values. Optionals that the message lacks must be cleared in it, so
  // an earlier body or list of stream types does not show through.
  static bool Read(network::wirram::URLRequestDataView data, R* out);
};

}  // namespace wirra

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_REQUEST_WIRRAM_TRAITS_H_

// The URL response head: its defaults, a head with load timing, parsed
// headers and the legacy-pickled values written and read back, refused
// records with their codes, and values that validate but fail to read.

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/url_response_head.wirram.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

namespace wi = ::wirra::internal;
using network::test::EditRecord;
using network::test::ReadRecord;
using network::test::ValidateRecord;
using network::test::WriteRecord;
using Data = internal::URLResponseHead_Data;

// Each wire test runs a URLResponseHead through the same stages: WriteRecord turns it into a
// message, ValidateRecord checks the message and ReadRecord fills a second head from it. The
// refusal tests add a step after writing, where EditRecord gives access to the record inside the
// message and one field is broken in place. FullHead supplies a fresh, identical head on every
// call, so the tests and table cases share no state. The last test leaves the wire out and
// exercises only the parser behind the headers field.
base::TimeTicks Ticks(int64_t us) {
  return base::TimeTicks() + base::Microseconds(us);
}

url::wirram::UrlPtr Url(const char* text) {
  return url::wirram::Url::New(text);
}

// Fills the head with values that mostly differ from the defaults, such as a content length of
// 1234 against -1, so that a field lost on the way shows up. The refusal cases also depend on it:
// their edits dereference proxy_server, load_timing, parsed_headers and the first element of
// accept_ch, supports_loading_mode and link_headers without a check, so those must stay set and
// non-empty.
URLResponseHead FullHead() {
  URLResponseHead head;
  head.request_time = base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(100));
  head.response_time = base::Time::FromDeltaSinceWindowsEpoch(base::Seconds(101));
  // TryParse yields null for text it refuses, and a head with null headers does not validate, so
  // this text must stay parseable. Lines are separated by a bare newline here.
  head.headers = net::HttpResponseHeaders::TryParse(
      "HTTP/1.1 200 OK\nContent-Type: text/html\nTiming-Allow-Origin: *");
  head.mime_type = "text/html";
  head.charset = "utf-8";
  head.ct_policy_compliance = net::ct::CTPolicyCompliance::CT_POLICY_NOT_DIVERSE_SCTS;
  head.content_length = 1234;
  head.load_timing.socket_log_id = 9;
  head.load_timing.request_start = Ticks(10);
  // Six consecutive, distinct ticks: two members swapped in writing or reading would make the load
  // timing comparison fail.
  head.load_timing.connect_timing = {Ticks(11), Ticks(12), Ticks(13),
                                     Ticks(14), Ticks(15), Ticks(16)};
  head.load_timing.receive_headers_end = Ticks(20);
  head.connection_info = net::HttpResponseInfo::ConnectionInfo::kHttp2;
  head.alpn_negotiated_protocol = "h2";
  head.alternate_protocol_usage = net::ALTERNATE_PROTOCOL_USAGE_UNSPECIFIED_REASON;
  head.remote_endpoint = net::IPEndPoint(net::IPAddress(192, 0, 2, 7), 443);
  head.client_address_space = IPAddressSpace::kPrivate;
  head.navigation_delivery_type = NavigationDeliveryType::kNavigationalPrefetch;
  head.proxy_server =
      net::ProxyServer(net::ProxyServer::SCHEME_HTTPS, net::HostPortPair("proxy.test", 8443));
  head.url_list_via_service_worker.push_back(Url("https://a.test/sw"));
  head.cert_status = 0x40;
  head.ssl_info = net::SSLInfo{.cert_status = 0x40, .connection_status = 0x30303,
                               .key_exchange_group = 29, .is_issued_by_known_root = true};
  head.cors_exposed_header_names = {"x-one", ""};
  head.timing_allow_passed = true;
  head.request_start = Ticks(10);
  head.response_start = Ticks(21);
  // The parsed headers are built through their own owning pointer and moved into the head at the
  // end, so nothing may use this pointer after that move.
  auto parsed = ParsedHeaders::New();
  parsed->origin_agent_cluster = OriginAgentClusterValue::kFalse;
  parsed->accept_ch = std::vector<WebClientHintsType>{WebClientHintsType::kUA};
  parsed->xfo = XFrameOptionsValue::kInvalid;
  parsed->link_headers.push_back(LinkHeader::New(Url("https://cdn.test/a.js"),
                                                 LinkRelAttribute::kModulePreload,
                                                 LinkAsAttribute::kStyleSheet,
                                                 CrossOriginAttribute::kUseCredentials, ""));
  parsed->timing_allow_origin = TimingAllowOrigin::NewAll(0);
  parsed->supports_loading_mode = {LoadingMode::kFencedFrame};
  // The endpoints are optional, so an empty map has to be created before the next line can insert
  // through it.
  parsed->reporting_endpoints.emplace();
  parsed->reporting_endpoints->emplace("main", "https://r.test/");
  parsed->content_language = std::vector<std::string>{"en", "fr"};
  parsed->no_vary_search =
      NoVarySearch::New(SearchParamsVariance::NewVaryParams({"q"}), true);
  head.parsed_headers = std::move(parsed);
  // Deserialize returns an optional result that is dereferenced at once, so the two words must
  // form a token it accepts.
  head.recursive_prefetch_token = *base::UnguessableToken::Deserialize(1, 2);
  head.dns_aliases = {"alias.test"};
  // The validator refuses a head whose web bundle URL pointer is null, so a record has to be
  // present even in a head that is otherwise about something else.
  head.web_bundle_url = Url("");
  return head;
}

// Checks the defaults on a fresh head, then sends that head through the wire with only the
// required pointers filled in. Optional members left unset must arrive unset.
TEST(UrlResponseHeadTest, DefaultsSurviveAWriteAndARead) {
  URLResponseHead head;
  EXPECT_EQ(head.content_length, -1);
  EXPECT_EQ(head.encoded_body_length, -1);
  EXPECT_EQ(head.response_type, FetchResponseType::kDefault);
  EXPECT_EQ(head.client_address_space, IPAddressSpace::kUnknown);
  EXPECT_EQ(head.response_address_space, IPAddressSpace::kUnknown);
  EXPECT_TRUE(head.request_include_credentials);

  // The non-null records a receiver requires.
  head.web_bundle_url = Url("");
  head.headers = net::HttpResponseHeaders::TryParse("HTTP/1.1 204 No Content");
  wirra::Message message = WriteRecord<URLResponseHeadDataView>(head);
  ASSERT_TRUE(ValidateRecord<Data>(message));
  URLResponseHead got;
  // The target is filled with other values first, so a reader that merely skipped absent fields
  // would be caught: 5 must become -1 again, and the two objects must be cleared.
  got.content_length = 5;
  got.ssl_info = net::SSLInfo();
  got.parsed_headers = ParsedHeaders::New();
  ASSERT_TRUE((ReadRecord<URLResponseHeadDataView>(message, &got)));
  EXPECT_EQ(got.content_length, -1);
  EXPECT_EQ(got.response_type, FetchResponseType::kDefault);
  EXPECT_EQ(got.client_address_space, IPAddressSpace::kUnknown);
  EXPECT_TRUE(got.request_include_credentials);
  EXPECT_FALSE(got.ssl_info);
  EXPECT_FALSE(got.auth_challenge_info);
  EXPECT_FALSE(got.parsed_headers);
  EXPECT_FALSE(got.recursive_prefetch_token);
  ASSERT_TRUE(got.headers);
  EXPECT_EQ(got.headers->response_code(), 204);
}

TEST(UrlResponseHeadTest, HeadWithTimingAndParsedHeadersRoundTrips) {
  const URLResponseHead head = FullHead();
  // Two equal heads are built, one to hand to the writer and one kept aside for comparison, so the
  // expectations do not depend on what writing does to its argument.
  URLResponseHead source = FullHead();
  wirra::Message message = WriteRecord<URLResponseHeadDataView>(source);
  ASSERT_TRUE(ValidateRecord<Data>(message));
  URLResponseHead got;
  ASSERT_TRUE((ReadRecord<URLResponseHeadDataView>(message, &got)));

  EXPECT_EQ(got.request_time, head.request_time);
  EXPECT_EQ(got.response_time, head.response_time);
  ASSERT_TRUE(got.headers);
  // The two header objects are separate allocations, so their raw text is compared and not the
  // pointers.
  EXPECT_EQ(got.headers->ToRawString(), head.headers->ToRawString());
  // The header was given as Content-Type and is looked up in lower case, which also shows that
  // names match regardless of case.
  EXPECT_EQ(got.headers->GetHeader("content-type"), "text/html");
  EXPECT_EQ(got.ct_policy_compliance, head.ct_policy_compliance);
  EXPECT_EQ(got.content_length, 1234);
  EXPECT_EQ(got.load_timing, head.load_timing);
  EXPECT_EQ(got.connection_info, head.connection_info);
  EXPECT_EQ(got.alpn_negotiated_protocol, "h2");
  EXPECT_EQ(got.alternate_protocol_usage, net::ALTERNATE_PROTOCOL_USAGE_UNSPECIFIED_REASON);
  EXPECT_EQ(got.remote_endpoint, head.remote_endpoint);
  EXPECT_EQ(got.client_address_space, IPAddressSpace::kPrivate);
  EXPECT_EQ(got.navigation_delivery_type, NavigationDeliveryType::kNavigationalPrefetch);
  EXPECT_EQ(got.proxy_server, head.proxy_server);
  ASSERT_EQ(got.url_list_via_service_worker.size(), 1u);
  EXPECT_EQ(got.url_list_via_service_worker[0]->url, "https://a.test/sw");
  EXPECT_EQ(got.ssl_info, head.ssl_info);
  EXPECT_EQ(got.cors_exposed_header_names, head.cors_exposed_header_names);
  EXPECT_TRUE(got.timing_allow_passed);
  EXPECT_EQ(got.response_start, Ticks(21));
  EXPECT_EQ(got.recursive_prefetch_token, head.recursive_prefetch_token);
  EXPECT_EQ(got.dns_aliases, head.dns_aliases);

  // The assertion ends the test before the reference below could be bound through a null pointer.
  ASSERT_TRUE(got.parsed_headers);
  const ParsedHeaders& parsed = *got.parsed_headers;
  EXPECT_EQ(parsed.origin_agent_cluster, OriginAgentClusterValue::kFalse);
  EXPECT_EQ(parsed.accept_ch, head.parsed_headers->accept_ch);
  // FullHead never sets this list, so it must come back absent and not as an empty list. The same
  // holds for allow_csp_from and variants_headers below.
  EXPECT_FALSE(parsed.critical_ch);
  EXPECT_EQ(parsed.xfo, XFrameOptionsValue::kInvalid);
  ASSERT_EQ(parsed.link_headers.size(), 1u);
  EXPECT_EQ(parsed.link_headers[0]->href->url, "https://cdn.test/a.js");
  EXPECT_EQ(parsed.link_headers[0]->as, LinkAsAttribute::kStyleSheet);
  EXPECT_EQ(parsed.link_headers[0]->mime_type, std::optional<std::string>(""));
  ASSERT_TRUE(parsed.timing_allow_origin);
  EXPECT_TRUE(parsed.timing_allow_origin->is_all());
  EXPECT_FALSE(parsed.allow_csp_from);
  EXPECT_EQ(parsed.supports_loading_mode, head.parsed_headers->supports_loading_mode);
  EXPECT_EQ(parsed.reporting_endpoints, head.parsed_headers->reporting_endpoints);
  EXPECT_FALSE(parsed.variants_headers);
  EXPECT_EQ(parsed.content_language, head.parsed_headers->content_language);
  ASSERT_TRUE(parsed.no_vary_search);
  // Both sides are owning pointers to different objects, so Equals is used to compare what they
  // point to.
  EXPECT_TRUE(parsed.no_vary_search.Equals(head.parsed_headers->no_vary_search));
}

// Each case damages one field of a valid head and names the error expected. An enumeration number
// outside the accepted set gives the unknown-value code, and a required pointer set to null gives
// the null-pointer code together with a number in the report text. Nested records are covered too,
// for example connect_timing inside load_timing.
TEST(UrlResponseHeadTest, RefusedHeadsReportTheirCodes) {
  struct Case {
    const char* name;
    // A lambda without captures converts to this plain function pointer. It receives the record
    // inside the message and changes it there.
    void (*edit)(Data*);
    wi::ValidationError code;
    const char* text;
  } const cases[] = {
      {"delivery type 2", [](Data* d) { d->navigation_delivery_type = 2; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"alternate usage 8", [](Data* d) { d->alternate_protocol_usage = 8; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"response type 6", [](Data* d) { d->response_type = 6; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"proxy scheme 7", [](Data* d) { d->proxy_server.Get()->scheme = 7; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"no headers", [](Data* d) { d->headers.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "3"},
      {"no load timing", [](Data* d) { d->load_timing.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "11"},
      {"no connect timing", [](Data* d) { d->load_timing.Get()->connect_timing.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "7"},
      {"no dns aliases", [](Data* d) { d->dns_aliases.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "51"},
      {"no web bundle url", [](Data* d) { d->web_bundle_url.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "52"},
      {"origin agent cluster 3", [](Data* d) { d->parsed_headers.Get()->origin_agent_cluster = 3; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"xfo 6", [](Data* d) { d->parsed_headers.Get()->xfo = 6; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"client hint 7", [](Data* d) { d->parsed_headers.Get()->accept_ch.Get()->at(0) = 7; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"loading mode 5",
       [](Data* d) { d->parsed_headers.Get()->supports_loading_mode.Get()->at(0) = 5; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
      {"no link headers", [](Data* d) { d->parsed_headers.Get()->link_headers.Set(nullptr); },
       wi::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER, "9"},
      {"link rel 4", [](Data* d) { d->parsed_headers.Get()->link_headers.Get()->at(0).Get()->rel = 4; },
       wi::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    URLResponseHead head = FullHead();
    wirra::Message message = WriteRecord<URLResponseHeadDataView>(head);
    // The untouched message must pass first, so that the refusal below can only come from the
    // edit.
    ASSERT_TRUE(ValidateRecord<Data>(message));
    c.edit(EditRecord<Data>(message));
    // The capture starts after the successful validation and lives for one case, so the last code
    // and text belong to this case's refusal.
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(ValidateRecord<Data>(message));
    EXPECT_EQ(capture.last_code(), c.code);
    // The expected text only has to occur somewhere in the report, and a mismatch prints the whole
    // report.
    EXPECT_NE(capture.last_text().find(c.text), std::string::npos) << capture.last_text();
  }
}

// Native values are checked only when read: an enumeration value the
// network library does not know passes validation and fails the read.
TEST(UrlResponseHeadTest, UnknownNativeValuesFailTheRead) {
  // No code is listed here because ReadRecord only tells success from failure. The connection info
  // cases try a value on each side of the range, 6 and -1.
  struct Case {
    const char* name;
    void (*edit)(Data*);
  } const cases[] = {
      {"connection info 6", [](Data* d) { d->connection_info = 6; }},
      {"connection info -1", [](Data* d) { d->connection_info = -1; }},
      {"policy compliance 6", [](Data* d) { d->ct_policy_compliance = 6; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    URLResponseHead head = FullHead();
    wirra::Message message = WriteRecord<URLResponseHeadDataView>(head);
    c.edit(EditRecord<Data>(message));
    // Validation runs after the edit and must still succeed. Otherwise the case would stop before
    // the read and prove nothing about the reader.
    ASSERT_TRUE(ValidateRecord<Data>(message));
    URLResponseHead got;
    EXPECT_FALSE((ReadRecord<URLResponseHeadDataView>(message, &got)));
  }
}

// The accepted rows show that a status line may lack a reason phrase and that lines may end in
// either newline style. The refused rows include a two-digit status, a line with no colon, a
// carriage return inside a name and a protocol other than HTTP.
TEST(UrlResponseHeadTest, ResponseHeadersParseOrAreRefused) {
  struct Case {
    const char* raw;
    int code;  // -1: refused
  } const cases[] = {
      {"HTTP/1.1 200 OK", 200},
      {"HTTP/1.0 404\r\nA: b\r\n", 404},
      {"HTTP/2.0 301 Moved\nLocation: /x\n\n", 301},
      {"", -1},
      {"HTTP/1.1 20 OK", -1},
      {"HTTP/1.1 200 OK\nno colon", -1},
      {"HTTP/1.1 200 OK\n: empty name", -1},
      {"HTTP/1.1 200 OK\nA\rB: c", -1},
      {"FTP/1.1 200 OK", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    auto headers = net::HttpResponseHeaders::TryParse(c.raw);
    // A code of 0 or more means the text should parse, so acceptance is compared with that sign. A
    // mismatch ends the whole test and leaves the later rows unrun.
    ASSERT_EQ(headers != nullptr, c.code >= 0);
    if (headers) {
      EXPECT_EQ(headers->response_code(), c.code);
      // The raw text must be a fixed point: parsing it again and printing it gives the same text.
      // The inner result is dereferenced directly, so ToRawString has to produce something
      // TryParse accepts.
      EXPECT_EQ(net::HttpResponseHeaders::TryParse(headers->ToRawString())->ToRawString(),
                headers->ToRawString());
    }
  }
}

}  // namespace
}  // namespace network::wirram

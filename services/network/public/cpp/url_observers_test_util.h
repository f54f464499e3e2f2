// Observers of a load that record what reaches them and answer every call
// that expects an answer, for tests and fuzz targets.

#ifndef SERVICES_NETWORK_PUBLIC_CPP_URL_OBSERVERS_TEST_UTIL_H_
#define SERVICES_NETWORK_PUBLIC_CPP_URL_OBSERVERS_TEST_UTIL_H_

#include <stdint.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "services/network/public/wirram/cross_origin_embedder_policy_reporter.wirram.h"
#include "services/network/public/wirram/devtools_observer.wirram.h"
#include "services/network/public/wirram/url_loader_network_service_observer.wirram.h"

namespace network::test {

// Answers a certificate error with the error it was told of.
class RecordingNetworkServiceObserver : public wirram::URLLoaderNetworkServiceObserver,
                                        public wirram::ClientCertificateResponder,
                                        public wirram::AuthChallengeResponder,
                                        public wirram::SSLPrivateKey {
 public:
  // Arguments of one OnAuthChallenge call, without the responder. OnAuthChallenge fills the fields
  // by position, so they must stay in the same order as the list it pushes.
  struct AuthChallenge {
    std::optional<base::UnguessableToken> context_token;
    int32_t request_id = 0;
    GURL url;
    bool first_attempt = false;
    net::AuthChallengeInfo challenge;
    // Null when the call carried no headers.
    scoped_refptr<net::HttpResponseHeaders> headers;
  };

  // Answers before returning, with the error it was given: -202 is stored beside its url and also
  // sent back as -202. The TLS information and the fatal flag are not kept.
  void OnSSLCertificateError(const GURL& url, int32_t net_error, const net::SSLInfo& ssl_info,
                             bool is_fatal, OnSSLCertificateErrorCallback callback) override {
    certificate_errors.emplace_back(url, net_error);
    std::move(callback).Run(net_error);
  }
  // Takes over the reference to the request information. The responder is dropped on return, so no
  // certificate is selected through it.
  void OnClientCertificateRequest(
      std::optional<base::UnguessableToken> context_token,
      scoped_refptr<net::SSLCertRequestInfo> cert_request_info,
      wirra::PendingRemote<wirram::ClientCertificateResponder> responder) override {
    cert_requests.push_back(std::move(cert_request_info));
  }
  void OnAuthChallenge(std::optional<base::UnguessableToken> context_token, int32_t request_id,
                       const GURL& url, bool first_attempt,
                       const net::AuthChallengeInfo& challenge,
                       std::optional<scoped_refptr<net::HttpResponseHeaders>> response_headers,
                       wirra::PendingRemote<wirram::AuthChallengeResponder> responder) override {
    // value_or folds an absent optional into a null pointer, so a reader has one pointer to test
    // instead of an optional and a pointer inside it. The responder is dropped here as well.
    auth_challenges.push_back({context_token, request_id, url, first_attempt, challenge,
                               response_headers.value_or(nullptr)});
  }
  // Keeps the header value and the partition key, which stays nullopt for a call without one; the
  // url and flags are not kept. Running the callback is what gives the caller its reply.
  void OnClearSiteData(const GURL& url, const std::string& header_value, int32_t flags,
                       const std::optional<net::CookiePartitionKey>& partition_key,
                       OnClearSiteDataCallback callback) override {
    cleared.emplace_back(header_value, partition_key);
    std::move(callback).Run();
  }
  void OnLoadingStateUpdate(wirram::LoadInfoPtr info,
                            OnLoadingStateUpdateCallback callback) override {
    // The pointer owns the record, so it is moved into the list; info is empty afterwards.
    load_infos.push_back(std::move(info));
    std::move(callback).Run();
  }
  void ReportCodeAndAmounts(int32_t code, int64_t first_amount, int64_t second_amount) override {
    // The 32-bit code is widened to int64_t so that it can share a vector with the two amounts; -3
    // stays -3.
    amounts.push_back({code, first_amount, second_amount});
  }
  // Counts the request and drops the receiver, so nothing serves calls made through the cloned
  // endpoint.
  void Clone(wirra::PendingReceiver<wirram::URLLoaderNetworkServiceObserver> receiver) override {
    ++clones;
  }

  // Keeps only the algorithm list. An empty list still adds an entry, so the size of preferences
  // is the number of calls, including those with no preference and a null certificate.
  void SelectCertificate(scoped_refptr<net::X509Certificate> certificate,
                         const std::string& label,
                         const std::vector<uint16_t>& algorithm_preferences,
                         wirra::PendingRemote<wirram::SSLPrivateKey> private_key) override {
    preferences.push_back(algorithm_preferences);
  }
  // Both signals raise the same counter: a total of 2 shows that two arrived, not which ones.
  void SignalFirst() override { ++signals; }
  void SignalSecond() override { ++signals; }
  void ProvideCredentials(const std::optional<net::AuthCredentials>& credentials) override {
    // Stores whether credentials came, not the user name or password: nullopt gives false, a
    // present value gives true.
    credentials_given.push_back(credentials.has_value());
  }
  // Signs with the reversed input.
  void Sign(uint16_t algorithm, const std::vector<uint8_t>& input,
            SignCallback callback) override {
    // Error 0 with the bytes back to front: {1, 2, 3} gives {3, 2, 1}, and an empty input gives an
    // empty signature. The reversal lets a test tell a computed answer from an echoed input.
    std::move(callback).Run(0, std::vector<uint8_t>(input.rbegin(), input.rend()));
  }

  std::vector<std::pair<GURL, int32_t>> certificate_errors;
  std::vector<scoped_refptr<net::SSLCertRequestInfo>> cert_requests;
  std::vector<AuthChallenge> auth_challenges;
  std::vector<std::pair<std::string, std::optional<net::CookiePartitionKey>>> cleared;
  std::vector<wirram::LoadInfoPtr> load_infos;
  // One inner vector for a call, in the order code, first amount, second amount.
  std::vector<std::vector<int64_t>> amounts;
  std::vector<std::vector<uint16_t>> preferences;
  std::vector<bool> credentials_given;
  int clones = 0;
  int signals = 0;
};

// Records the name of each report, with the few arguments tests look at.
class RecordingDevToolsObserver : public wirram::DevToolsObserver,
                                  public wirram::CrossOriginEmbedderPolicyReporter {
 public:
  // Adds a line to reports, but overwrites raw_headers, had_security_state and presence. Those
  // three describe the latest call alone, so a test must read them before the next such report
  // arrives.
  void ReportRawRequestDetails(
      const std::string& request_id, const std::vector<net::CookieWithAccessResult>& cookies,
      std::vector<wirram::HttpRawHeaderPairPtr> headers, base::TimeTicks timestamp,
      const std::optional<network::ClientSecurityState>& client_security_state,
      const wirra::InlinedStructPtr<wirram::CookiePartitionPresence>& partition_presence) override {
    reports.push_back("raw request " + request_id);
    raw_headers = std::move(headers);
    had_security_state = client_security_state.has_value();
    // Three outcomes: a null record gives nullopt, a record holding false gives false, and one
    // holding true gives true. Storing a plain bool would merge the first two.
    presence = partition_presence ? std::optional<bool>(
                                        partition_presence->site_has_cookie_in_other_partition)
                                  : std::nullopt;
  }
  // The code goes into the text, so id "r3" with code -9 reads "raw response r3 -9".
  void ReportRawResponseDetails(const std::string& request_id,
                                const std::vector<net::CookieAndLineWithAccessResult>& cookies,
                                std::vector<wirram::HttpRawHeaderPairPtr> headers,
                                const std::optional<std::string>& raw_headers_text,
                                wirram::IPAddressSpace category, int32_t code) override {
    reports.push_back("raw response " + request_id + " " + std::to_string(code));
  }
  void ReportClientSecurityState(const std::optional<std::string>& request_id, const GURL& url,
                                 bool flag, wirram::IPAddressSpace category,
                                 const network::ClientSecurityState& state) override {
    reports.push_back("security state");
  }
  void ReportRequestByToken(base::UnguessableToken token,
                            wirram::HttpRequestHeadersPtr request_headers,
                            wirram::URLRequestDevToolsInfoPtr request_info,
                            const GURL& context_url, const std::string& context_id) override {
    reports.push_back("request " + request_info->method);
  }
  // Records the MIME type, as in "response text/html", and overwrites had_ssl_info with whether
  // this response carried TLS information.
  void ReportResponseByToken(base::UnguessableToken token, const GURL& url,
                             wirram::URLResponseHeadDevToolsInfoPtr response_info) override {
    reports.push_back("response " + response_info->mime_type);
    had_ssl_info = response_info->ssl_info.has_value();
  }
  void ReportCompletionByToken(base::UnguessableToken token,
                               const network::URLLoaderCompletionStatus& status) override {
    reports.push_back("completion " + std::to_string(status.error_code));
  }
  void ReportTrustTokenOperation(const std::string& request_id,
                                 wirram::TrustTokenOperationResultPtr result) override {
    reports.push_back("trust token " + request_id);
  }
  void ReportCorsError(const std::optional<std::string>& request_id,
                       const std::optional<url::Origin>& origin,
                       const std::optional<network::ClientSecurityState>& client_security_state,
                       const GURL& url, const network::CorsErrorStatus& status,
                       bool flag) override {
    reports.push_back("cors error");
  }
  void ReportUrlList(const std::string& request_id, const std::vector<GURL>& urls) override {
    // Only the number of URLs is recorded: two of them give "urls 2".
    reports.push_back("urls " + std::to_string(urls.size()));
  }
  void ReportIdPair(const std::string& first_id, const std::string& second_id) override {
    // The brackets keep empty ids visible and separate: two empty strings read "ids [][]".
    reports.push_back("ids [" + first_id + "][" + second_id + "]");
  }
  void ReportUrlText(const std::string& request_id, const GURL& url,
                     const std::optional<std::string>& text) override {
    reports.push_back("url text");
  }
  void ReportUrlTexts(const std::string& request_id, const GURL& url, const std::string& text,
                      const std::optional<std::string>& extra_text) override {
    reports.push_back("url texts");
  }
  // Overloads the other Clone below by receiver type. The two write different texts, so a test can
  // tell which interface was called.
  void Clone(wirra::PendingReceiver<wirram::DevToolsObserver> receiver) override {
    reports.push_back("clone");
  }

  void ReportViolation(const GURL& blocked_url,
                       wirram::RequestDestination destination,
                       bool report_only) override {
    // possibly_invalid_spec returns the text even of a URL that failed to parse, whereas spec() is
    // meant for valid ones.
    reports.push_back("corp " + blocked_url.possibly_invalid_spec());
  }
  void Clone(wirra::PendingReceiver<wirram::CrossOriginEmbedderPolicyReporter> receiver) override {
    reports.push_back("reporter clone");
  }

  // Both interfaces append here, so the entries stand in the order in which the calls ran,
  // whichever pipe they came through.
  std::vector<std::string> reports;
  std::vector<wirram::HttpRawHeaderPairPtr> raw_headers;
  // Starts as true so that a test expecting false proves that a report arrived and cleared it.
  bool had_security_state = true;
  // No value before the first raw request report, and also after one without a presence record.
  std::optional<bool> presence;
  // Starts as true for the same reason as had_security_state.
  bool had_ssl_info = true;
};

}  // namespace network::test

#endif  // SERVICES_NETWORK_PUBLIC_CPP_URL_OBSERVERS_TEST_UTIL_H_

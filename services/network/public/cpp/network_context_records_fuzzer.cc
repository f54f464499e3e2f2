// The network context's call records and the requests of its client
// interfaces as a less trusted process could send them. The first byte
// picks a record (validated, read and, when it reads, written and
// validated again) or a request (run through its interface's validator and
// stub into an implementation that keeps nothing). Nothing may crash.
#include <stddef.h>
#include <stdint.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/files/file_path.h"
#include "net/base/ip_endpoint.h"
#include "services/network/public/cpp/record_fuzzing.h"
#include "services/network/public/cpp/resource_request.h"
#include "services/network/public/wirram/network_context.wirram.h"
#include "services/network/public/wirram/url_loader_factory.wirram.h"
#include "url/gurl.h"
#include "url/origin.h"

namespace {

namespace nw = ::network::wirram;

// Each body is empty, so the arguments, and the reply callback where there is one, are destroyed
// unused. What gets exercised is the decoding of the request and the call itself, and no state
// passes from one request to the next.
class NullClient : public nw::NetworkContextClient {
 public:
  void OnFileUploadRequested(int32_t,
                             bool,
                             const std::vector<base::FilePath>&,
                             const GURL&,
                             OnFileUploadRequestedCallback) override {}
  void OnCanSendReportingReports(const std::vector<url::Origin>&,
                                 OnCanSendReportingReportsCallback) override {}
  void OnCanSendDomainReliabilityUpload(const url::Origin&,
                                        OnCanSendDomainReliabilityUploadCallback) override {}
  // Neither this method nor OnClientSignal has an entry in kRequests: their signatures hold no
  // argument that a request could fill with data.
  void OnCanSendSCTAuditingReport(OnCanSendSCTAuditingReportCallback) override {}
  void OnClientSignal() override {}
};

class NullHeaderClient : public nw::TrustedHeaderClient {
 public:
  void OnBeforeSendHeaders(nw::HttpRequestHeadersPtr headers,
                           OnBeforeSendHeadersCallback) override {
    // The interface passes this record by pointer, so a null here would mean that a request
    // without headers got through validation. The CHECK turns that into a crash the fuzzer can
    // report.
    CHECK(headers);
  }
  void OnHeadersReceived(const std::string&,
                         const net::IPEndPoint&,
                         OnHeadersReceivedCallback) override {}
};

class NullFactory : public nw::URLLoaderFactory {
 public:
  // The loader receiver and client remote arrive by value, so this object owns them and closes
  // their pipes as the call ends.
  void StartLoader(wirra::PendingReceiver<nw::URLLoader>,
                   int32_t,
                   uint32_t,
                   network::ResourceRequest,
                   wirra::PendingRemote<nw::URLLoaderClient>,
                   const nw::TrafficAnnotationTagPtr& annotation) override {
    // Same rule as for the headers above: a null annotation must have been rejected before the
    // call reaches an implementation.
    CHECK(annotation);
  }
  void Clone(wirra::PendingReceiver<nw::URLLoaderFactory>) override {}
};

// Builds one kRequests entry by pasting the method into the name constant:
// CLIENT(OnFileUploadRequested, true) yields kNetworkContextClient_OnFileUploadRequested_Name,
// true and the dispatcher for NullClient.
#define CLIENT(M, reply)                                                      \
  {                                                                           \
    nw::internal::kNetworkContextClient_##M##_Name, reply,                    \
        &network::test::DispatchRequest<nw::NetworkContextClient, NullClient> \
  }
// The reply flag is fixed at true because both methods of this interface used below take a
// callback.
#define HEADER_CLIENT(M)                                                           \
  {                                                                                \
    nw::internal::kTrustedHeaderClient_##M##_Name, true,                           \
        &network::test::DispatchRequest<nw::TrustedHeaderClient, NullHeaderClient> \
  }

// The second field is true where the method takes a reply callback and false where it does not, as
// for StartLoader and Clone. Keep it in step with the signature. Since the first input byte picks
// the entry, moving or inserting entries can change what a stored input reaches.
constexpr network::test::FuzzRequest kRequests[] = {
    CLIENT(OnFileUploadRequested, true),
    CLIENT(OnCanSendReportingReports, true),
    CLIENT(OnCanSendDomainReliabilityUpload, true),
    HEADER_CLIENT(OnBeforeSendHeaders),
    HEADER_CLIENT(OnHeadersReceived),
    {nw::internal::kURLLoaderFactory_StartLoader_Name, false,
     &network::test::DispatchRequest<nw::URLLoaderFactory, NullFactory>},
    {nw::internal::kURLLoaderFactory_Clone_Name, false,
     &network::test::DispatchRequest<nw::URLLoaderFactory, NullFactory>},
};

#undef CLIENT
#undef HEADER_CLIENT

// Each entry pairs a record's wire view with the C++ type it is read into, and the two template
// arguments must name the same record. Order matters here as it does for kRequests.
constexpr network::test::RecordChecker kRecords[] = {
    &network::test::CheckRecordRewrites<nw::NetworkConditionsDataView, nw::NetworkConditions>,
    &network::test::CheckRecordRewrites<nw::ClearDataFilterDataView, nw::ClearDataFilter>,
    &network::test::CheckRecordRewrites<nw::SignedExchangeReportDataView, nw::SignedExchangeReport>,
    &network::test::CheckRecordRewrites<nw::URLLoaderFactoryParamsDataView,
                                        nw::URLLoaderFactoryParams>,
    &network::test::CheckRecordRewrites<nw::CustomProxyConfigDataView, nw::CustomProxyConfig>,
    &network::test::CheckRecordRewrites<nw::CTPolicyDataView, nw::CTPolicy>,
    &network::test::CheckRecordRewrites<nw::NetworkContextFilePathsDataView,
                                        nw::NetworkContextFilePaths>,
    &network::test::CheckRecordRewrites<nw::NetworkContextParamsDataView, nw::NetworkContextParams>,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // std::size takes both lengths from the arrays, so a new entry comes into reach without a count
  // to update.
  return network::test::RunRecordAndRequestFuzzInput(kRecords, std::size(kRecords), kRequests,
                                                     std::size(kRequests), data, size);
}

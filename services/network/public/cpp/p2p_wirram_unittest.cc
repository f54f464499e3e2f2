// Peer-to-peer sockets through their interfaces over real pipes: the
// manager opens a real loopback UDP socket, packets the client sends reach
// a plain peer socket and the peer's packets come back to the client. Then
// the pickles and byte reports the owner refuses.

#include <stdint.h>
#include <string.h>
#include <sys/socket.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_file.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "base/time/time.h"
#include "gtest/gtest.h"
#include "services/network/public/cpp/loopback_test_sockets.h"
#include "services/network/public/cpp/p2p_trusted_socket_manager_client.h"
#include "services/network/public/wirram/p2p.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using test::BoundLoopback;
using test::FromSockAddr;
using test::Name;
using test::ToSockAddr;
using wirra::internal::ValidationError;

// A UDP peer-to-peer socket on a real kernel socket. Pump() delivers a
// packet that is already waiting.
class UdpP2PSocket : public P2PSocket {
 public:
  // Takes over the descriptor and the client's pipe end. Both may be empty, as in the refusal
  // test, provided no method that uses them is then called.
  UdpP2PSocket(base::ScopedFD fd, wirra::PendingRemote<P2PSocketClient> client)
      : fd_(std::move(fd)), client_(std::move(client)) {}

  // Reads at most one datagram per call. MSG_DONTWAIT makes recvfrom return -1 on an empty queue,
  // so the call then does nothing instead of blocking the test's single thread of control.
  void Pump() {
    uint8_t buffer[2048];
    sockaddr_in from = {};
    socklen_t len = sizeof(from);
    ssize_t n = recvfrom(fd_.get(), buffer, sizeof(buffer), MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&from), &len);
    // Zero is a valid result, because a UDP datagram may be empty. With n > 0 the empty packet
    // would be lost without a trace.
    if (n >= 0) {
      client_->DataReceived(FromSockAddr(from),
                            base::span<const uint8_t>(buffer, static_cast<size_t>(n)),
                            base::TimeTicks() + base::Milliseconds(5));
    }
  }
  // Gives the bound address as both arguments. This is how the client learns the port the kernel
  // picked.
  void ReportAddresses() { client_->ReportAddresses(Name(fd_.get()), Name(fd_.get())); }

  void SendPacket(base::span<const uint8_t> data, const P2PPacketInfo& packet_info) override {
    sockaddr_in to = ToSockAddr(packet_info.destination);
    ssize_t n = sendto(fd_.get(), data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&to),
                       sizeof(to));
    P2PSendPacketMetrics metrics;
    metrics.packet_id = packet_info.packet_id;
    // Narrows the caller's 64-bit id to the 32-bit field of the report, so a test must use an id
    // that fits, such as 1234.
    metrics.rtc_packet_id = static_cast<int32_t>(packet_info.packet_options.packet_id);
    // A constant stands in for the clock so that a test can compare the whole report. A short or
    // failed send gives -1, which is also the field's default.
    metrics.send_time_ms = n == static_cast<ssize_t>(data.size()) ? 12 : -1;
    client_->PacketSent(metrics);
  }
  void SetSocketOption(P2PSocketOption option, int32_t value) override {
    // Recorded before anything is applied, so an empty list proves that the method was never
    // entered.
    options.emplace_back(option, value);
    // Just the receive buffer size reaches the kernel socket; other options leave no more than
    // their record.
    if (option == P2PSocketOption::kReceiveBuffer)
      setsockopt(fd_.get(), SOL_SOCKET, SO_RCVBUF, &value, sizeof(value));
  }

  int fd() const { return fd_.get(); }
  std::vector<std::pair<P2PSocketOption, int32_t>> options;

 private:
  base::ScopedFD fd_;
  wirra::Remote<P2PSocketClient> client_;
};

class Manager : public P2PSocketManager {
 public:
  void RegisterNetworkNotificationClient(
      wirra::PendingRemote<P2PNetworkNotificationClient> client) override {}
  void GetHostAddress(const std::string& host_name, bool lookup_flag,
                      GetHostAddressCallback callback) override {
    std::move(callback).Run({net::IPAddress::IPv4Localhost()});
  }
  void GetHostAddressWithFamily(const std::string&, int32_t, bool,
                                GetHostAddressWithFamilyCallback callback) override {
    std::move(callback).Run({});
  }
  void CreateSocket(P2PSocketType type, const net::IPEndPoint& endpoint,
                    const P2PPortRange& port_range, const P2PHostAndIPEndPoint& host_and_endpoint,
                    const wirra::InlinedStructPtr<TrafficAnnotationTag>& traffic_annotation,
                    wirra::PendingRemote<P2PSocketClient> socket_client,
                    wirra::PendingReceiver<P2PSocket> socket) override {
    // These three records come before the type check, so a call leaves its trace even when no
    // socket is made. The refusal test reads an empty created_types as proof that no call arrived.
    created_types.push_back(type);
    hosts.push_back(host_and_endpoint);
    ranges.push_back(port_range);
    // For other types both pipe ends are dropped on return, and no kernel socket is opened.
    if (type != P2PSocketType::kUdp)
      return;
    sockets.push_back(std::make_unique<UdpP2PSocket>(BoundLoopback(SOCK_DGRAM, endpoint),
                                                     std::move(socket_client)));
    // The receiver keeps a plain pointer to the socket. The unique_ptr holds the socket at a fixed
    // address while the vector grows, so that pointer stays valid.
    receivers.push_back(
        std::make_unique<wirra::Receiver<P2PSocket>>(sockets.back().get(), std::move(socket)));
    // Sent as soon as the socket is bound, so one turn of the loop brings the client both its
    // socket and its local address.
    sockets.back()->ReportAddresses();
  }

  std::vector<P2PSocketType> created_types;
  std::vector<P2PHostAndIPEndPoint> hosts;
  std::vector<P2PPortRange> ranges;
  std::vector<std::unique_ptr<UdpP2PSocket>> sockets;
  // Declared after sockets, and therefore destroyed before them: no receiver outlives the socket
  // it points to.
  std::vector<std::unique_ptr<wirra::Receiver<P2PSocket>>> receivers;
};

class Client : public P2PSocketClient {
 public:
  void ReportAddresses(const net::IPEndPoint& first, const net::IPEndPoint& second) override {
    addresses.emplace_back(first, second);
  }
  void PacketSent(const P2PSendPacketMetrics& send_metrics) override {
    sent.push_back(send_metrics);
  }
  void DataReceived(const net::IPEndPoint& address, base::span<const uint8_t> data,
                    base::TimeTicks timestamp) override {
    // The span merely views the bytes, so they are copied into a string that can be compared after
    // the call has returned.
    received.emplace_back(address, std::string(data.begin(), data.end()));
    times.push_back(timestamp);
  }
  std::vector<std::pair<net::IPEndPoint, net::IPEndPoint>> addresses;
  std::vector<P2PSendPacketMetrics> sent;
  std::vector<std::pair<net::IPEndPoint, std::string>> received;
  std::vector<base::TimeTicks> times;
};

class P2PTest : public testing::Test {
 protected:
  // Calls over a pipe are delivered by posted tasks, so their effects must be looked for after
  // this has run the queue dry.
  void Run() { task_environment_.RunUntilIdle(); }
  // A fixture member is built before the test body's pipes and destroyed after them, so they have
  // a task environment for their whole life.
  base::test::TaskEnvironment task_environment_;
};

// Follows one socket through its life: creation and the address report, a packet out with its send
// report, then two packets in. Each stage uses what the one before it produced, such as the local
// address the peer sends to.
TEST_F(P2PTest, UdpSocketExchangesPacketsWithAPeer) {
  Manager manager;
  wirra::Remote<P2PSocketManager> remote;
  wirra::Receiver<P2PSocketManager> receiver(&manager, remote.BindNewPipeAndPassReceiver());
  Client client;
  wirra::PendingRemote<P2PSocketClient> client_remote;
  wirra::Receiver<P2PSocketClient> client_receiver(&client,
                                                   client_remote.InitWithNewPipeAndPassReceiver());
  wirra::Remote<P2PSocket> socket;
  const P2PHostAndIPEndPoint host{"stun.example", net::IPEndPoint(net::IPAddress(192, 0, 2, 7), 3478)};
  // Port 0 asks the kernel to choose. The client's remote end and the socket's receiving end
  // travel inside this call, so neither can be used for another socket afterwards.
  remote->CreateSocket(P2PSocketType::kUdp, net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
                       P2PPortRange{0, 0}, host, TrafficAnnotationTag::New(5),
                       std::move(client_remote), socket.BindNewPipeAndPassReceiver());
  Run();
  // An assertion that stops the test, since sockets[0] is used further down.
  ASSERT_EQ(manager.sockets.size(), 1u);
  EXPECT_EQ(manager.hosts, std::vector<P2PHostAndIPEndPoint>{host});
  ASSERT_EQ(client.addresses.size(), 1u);
  const net::IPEndPoint local = client.addresses[0].first;
  EXPECT_NE(local.port(), 0);

  base::ScopedFD peer = BoundLoopback(SOCK_DGRAM);
  const net::IPEndPoint peer_addr = Name(peer.get());

  // Client to peer, with the send report coming back.
  P2PPacketInfo info;
  info.destination = peer_addr;
  // The code point 46 lies within the 0 to 63 that the pickle allows. The id 1234 here and the 77
  // below differ, so a swap of the two ids in the report would show.
  info.packet_options = {46, 1234};
  info.packet_id = 77;
  const std::string packet = "p2p packet";
  socket->SendPacket(base::as_bytes(base::make_span(packet)), info);
  socket->SetSocketOption(P2PSocketOption::kReceiveBuffer, 65536);
  Run();
  char buffer[64];
  // The datagram went out during Run() over loopback, so it should already be waiting. Without
  // MSG_DONTWAIT a lost packet would hang the test instead of failing it.
  ssize_t n = recv(peer.get(), buffer, sizeof(buffer), MSG_DONTWAIT);
  ASSERT_EQ(n, static_cast<ssize_t>(packet.size()));
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), packet);
  ASSERT_EQ(client.sent.size(), 1u);
  // 77 is the packet's own id, 1234 comes from its options, and 12 says that all 10 bytes were
  // sent.
  EXPECT_EQ(client.sent[0], (P2PSendPacketMetrics{77, 1234, 12}));
  EXPECT_EQ(manager.sockets[0]->options,
            (std::vector<std::pair<P2PSocketOption, int32_t>>{{P2PSocketOption::kReceiveBuffer, 65536}}));

  // Peer to client, an empty packet included.
  for (const std::string& datagram : {std::string("from the peer"), std::string()}) {
    sockaddr_in to = ToSockAddr(local);
    ASSERT_EQ(sendto(peer.get(), datagram.data(), datagram.size(), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof(to)),
              static_cast<ssize_t>(datagram.size()));
    // Nothing watches the descriptor, so the test pumps by hand, once for each datagram because a
    // call reads just one.
    manager.sockets[0]->Pump();
  }
  Run();
  // Both packets arrive in the order sent, and the empty one is an entry of its own with the
  // peer's address.
  EXPECT_EQ(client.received, (std::vector<std::pair<net::IPEndPoint, std::string>>{
                                 {peer_addr, "from the peer"}, {peer_addr, ""}}));
  EXPECT_EQ(client.times.back(), base::TimeTicks() + base::Milliseconds(5));

  std::vector<net::IPAddress> addresses;
  // The callback writes through a plain pointer to addresses, which therefore has to live until
  // Run() has delivered the answer.
  remote->GetHostAddress("", false, base::BindOnce([](std::vector<net::IPAddress>* out,
                                                      const std::vector<net::IPAddress>& a) {
                                        *out = a;
                                      },
                                                   &addresses));
  Run();
  EXPECT_EQ(addresses, std::vector<net::IPAddress>{net::IPAddress::IPv4Localhost()});
}

// The last int of a native record's pickle.
template <typename Params>
void SetLastInt(::wirra::native::internal::NativeStruct_Data* record, int32_t value) {
  // Overwrites the last four bytes in place, so the record keeps its size and its framing stays
  // valid. The pickle must end in an int; memcpy makes no demand on alignment.
  auto* bytes = record->data.Get();
  memcpy(bytes->storage() + bytes->size() - 4, &value, 4);
}

// Each refused message starts as a well-formed one with a single thing wrong. Dispatch must then
// return false with the expected code, and the implementation must not have been called.
TEST_F(P2PTest, RefusedValuesNeverReachTheOwner) {
  using CreateParams = internal::P2PSocketManager_CreateSocket_Params_Data;
  using OptionParams = internal::P2PSocket_SetSocketOption_Params_Data;
  using wirra::test::Edit;
  // Builds a CreateSocket message that is sound apart from the range and host passed in. The type
  // is kTcpClient, so Manager opens no kernel socket when the message is accepted.
  auto create = [](P2PPortRange range, std::string host) {
    // These two remotes exist to supply pipe ends for the message to carry; no call is made
    // through them.
    wirra::Remote<P2PSocket> unused_socket;
    wirra::Remote<P2PSocketClient> unused_client;
    return wirra::test::CaptureMessage<P2PSocketManager>([&](auto& proxy) {
      proxy.CreateSocket(P2PSocketType::kTcpClient, net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0),
                         range, P2PHostAndIPEndPoint{host, net::IPEndPoint()},
                         TrafficAnnotationTag::New(1),
                         wirra::PendingRemote<P2PSocketClient>(
                             unused_client.BindNewPipeAndPassReceiver().PassPipe(), 0),
                         unused_socket.BindNewPipeAndPassReceiver());
    });
  };
  {
    // The unspoiled message must get through first. Otherwise the refusals below could come from
    // the way create() builds it.
    Manager manager;
    wirra::Message message = create({1000, 2000}, "turn.example");
    EXPECT_TRUE(wirra::test::Dispatch<P2PSocketManager>(&manager, message));
    EXPECT_EQ(manager.ranges, (std::vector<P2PPortRange>{P2PPortRange{1000, 2000}}));
  }
  struct Case {
    const char* name;
    // Makes the message when its case runs, after the capture is in place.
    std::function<wirra::Message()> make;
    // Values the readers reject give a deserialization failure, while a missing required struct
    // gives the null pointer code.
    ValidationError code;
  } cases[] = {
      {"port range upside down", [&] { return create({2000, 1000}, "a"); },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"host name too long", [&] { return create({}, std::string(256, 'h')); },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"endpoint port beyond 16 bits",
       [&] {
         // The endpoint is the last part of this record and its port the last part of the
         // endpoint, so the last int is the port. 65536 is one more than 16 bits hold, and a real
         // IPEndPoint could not be made to write it.
         return Edit<CreateParams>(create({}, "a"), [](CreateParams* p) {
           SetLastInt<CreateParams>(p->host_and_endpoint.Get(), 65536);
         });
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"unknown socket type",
       [&] { return Edit<CreateParams>(create({}, "a"), [](CreateParams* p) { p->type = 7; }); },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"null port range",
       [&] {
         return Edit<CreateParams>(create({}, "a"),
                                   [](CreateParams* p) { p->port_range.Set(nullptr); });
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  // The bad values sit just past their limits where there is one: a 256-byte host against 255, and
  // type 7 against a highest known value of 6.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh manager for each case, so the empty list checked below speaks for this message
    // alone.
    Manager manager;
    wirra::test::ScopedValidationReportCapture capture;
    wirra::Message message = c.make();
    EXPECT_FALSE(wirra::test::Dispatch<P2PSocketManager>(&manager, message));
    EXPECT_EQ(capture.last_code(), c.code);
    EXPECT_TRUE(manager.created_types.empty());
  }

  // An option the traits do not know.
  UdpP2PSocket socket{base::ScopedFD(), wirra::PendingRemote<P2PSocketClient>()};
  // Starts from a valid kDscp message and sets the raw option to 4, one past kReceiveEcn at 3.
  wirra::Message option = Edit<OptionParams>(
      wirra::test::CaptureMessage<P2PSocket>(
          [](auto& proxy) { proxy.SetSocketOption(P2PSocketOption::kDscp, 1); }),
      [](OptionParams* p) { p->option = 4; });
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<P2PSocket>(&socket, option));
  EXPECT_EQ(capture.last_code(), ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED);
  EXPECT_TRUE(socket.options.empty());
}

// Records what gets past the base class: ReportBytes is final there, so reports fill up through
// OnBytesReported. SendSignal has no check and serves as a probe of whether the pipe is still
// open.
class TrustedClient : public CheckedP2PTrustedSocketManagerClient {
 public:
  void SendSignal() override { ++signals; }
  void OnBytesReported(const std::vector<uint8_t>& bytes, bool flag) override {
    reports.push_back(bytes);
  }
  int signals = 0;
  std::vector<std::vector<uint8_t>> reports;
};

TEST_F(P2PTest, ByteReportsMustStateTheirOwnLength) {
  struct Case {
    // Size and stated length are separate so that a row can make them disagree. The last row makes
    // them agree at 65537, which leaves the limit as the sole reason to refuse it.
    size_t size;
    uint64_t length;
    bool delivered;
  } cases[] = {
      {0, 0, true},
      {3, 3, true},
      {CheckedP2PTrustedSocketManagerClient::kMaxReportedBytes,
       CheckedP2PTrustedSocketManagerClient::kMaxReportedBytes, true},
      {0, 4096, false},  // a length the array does not hold
      {3, 2, false},
      {CheckedP2PTrustedSocketManagerClient::kMaxReportedBytes + 1,
       CheckedP2PTrustedSocketManagerClient::kMaxReportedBytes + 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    // Every row gets its own client and pipe, since a refused report closes the pipe it came
    // through.
    TrustedClient client;
    wirra::Remote<P2PTrustedSocketManagerClient> remote;
    wirra::Receiver<P2PTrustedSocketManagerClient> receiver(&client,
                                                            remote.BindNewPipeAndPassReceiver());
    bool disconnected = false;
    remote.set_disconnect_handler(base::BindOnce([](bool* d) { *d = true; }, &disconnected));
    // A nonzero fill lets the comparison below tell delivered bytes from zeroed ones.
    const std::vector<uint8_t> bytes(c.size, 0x5a);
    remote->ReportBytes(bytes, c.length, true);
    // Queued behind the report on the same pipe before the loop runs, so its arrival depends on
    // how the report was judged.
    remote->SendSignal();
    Run();
    EXPECT_EQ(client.reports.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
      EXPECT_EQ(client.reports[0], bytes);
    }
    // A refused report closes the pipe: nothing after it arrives.
    EXPECT_EQ(client.signals, c.delivered ? 1 : 0);
    // Checks both ways: an accepted report must also leave the pipe open.
    EXPECT_EQ(disconnected, !c.delivered);
  }
}

}  // namespace
}  // namespace network::wirram

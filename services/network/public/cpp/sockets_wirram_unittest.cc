// TCP and UDP sockets driven through their interfaces over real pipes: the
// owning side holds real loopback sockets, and what the client sends and
// receives crosses the kernel to an ordinary peer socket. Then the bad
// requests, each refused with its code before the owner sees it.

#include <fcntl.h>
#include <netinet/tcp.h>
#include <stdint.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/files/scoped_file.h"
#include "base/functional/bind.h"
#include "base/functional/callback_helpers.h"
#include "base/test/task_environment.h"
#include "gtest/gtest.h"
#include "net/base/address_list.h"
#include "net/base/ip_endpoint.h"
#include "services/network/public/cpp/loopback_test_sockets.h"
#include "services/network/public/cpp/record_wire.h"
#include "services/network/public/wirram/ssl_config.wirram.h"
#include "services/network/public/wirram/tcp_socket.wirram.h"
#include "services/network/public/wirram/udp_socket.wirram.h"
#include "wirra/public/cpp/bindings/receiver.h"
#include "wirra/public/cpp/bindings/remote.h"
#include "wirra/public/cpp/bindings/self_owned_receiver.h"
#include "wirra/public/cpp/system/data_pipe.h"
#include "wirra/public/cpp/test/message_capture.h"
#include "wirra/public/cpp/test/validation_report_capture.h"

namespace network::wirram {
namespace {

using wirra::internal::ValidationError;

using test::BoundLoopback;
using test::FromSockAddr;
using test::Name;
using test::ToSockAddr;

// Does a single read of at most 256 bytes. An error and a closed peer both give an empty string,
// so callers compare against the exact text they expect.
std::string ReadSome(int fd) {
  char buffer[256];
  ssize_t n = read(fd, buffer, sizeof(buffer));
  return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// --- The owning side: real sockets behind the interfaces ------------------

struct Streams {
  // Holds the four ends of two one-way pipes. The client gets client_receive and client_send; the
  // owning side keeps to_client and from_client.
  wirra::ScopedDataPipeConsumerHandle client_receive;
  wirra::ScopedDataPipeProducerHandle client_send;
  wirra::ScopedDataPipeProducerHandle to_client;
  wirra::ScopedDataPipeConsumerHandle from_client;
};

Streams MakeStreams() {
  Streams s;
  // The first pipe carries bytes from the owner to the client and the second the other way. Their
  // 4096-byte capacity equals the buffer in Pump(), so one pass can empty a full pipe.
  EXPECT_EQ(wirra::CreateDataPipe(4096, s.to_client, s.client_receive), wirra::WirraResult::kOk);
  EXPECT_EQ(wirra::CreateDataPipe(4096, s.client_send, s.from_client), wirra::WirraResult::kOk);
  return s;
}

// A connected TCP socket and its two streams. Pump() moves what is pending
// in either direction without blocking.
class ConnectedSocket : public TCPConnectedSocket {
 public:
  // Moves only the owner's two ends out of the streams. The caller keeps the client's ends and
  // passes them on in its reply.
  ConnectedSocket(base::ScopedFD fd, Streams& streams)
      : fd_(std::move(fd)),
        to_client_(std::move(streams.to_client)),
        from_client_(std::move(streams.from_client)) {
    // Without this, the read() in Pump() would block whenever the peer has sent nothing. On the
    // empty descriptor that some tests pass in, both calls just fail.
    fcntl(fd_.get(), F_SETFL, fcntl(fd_.get(), F_GETFL) | O_NONBLOCK);
  }

  void Pump() {
    char buffer[4096];
    // On input this is the room in the buffer, and on return the number of bytes taken from the
    // pipe.
    uint32_t n = sizeof(buffer);
    if (wirra::ReadData(from_client_.get(), buffer, &n, wirra::kReadDataFlagNone) ==
        wirra::WirraResult::kOk) {
      // A short write would lose bytes already removed from the pipe, so it fails the test.
      ASSERT_EQ(write(fd_.get(), buffer, n), static_cast<ssize_t>(n));
    }
    ssize_t got = read(fd_.get(), buffer, sizeof(buffer));
    // Zero means the peer has closed and -1 usually means nothing is waiting; neither puts
    // anything in the pipe.
    if (got > 0) {
      n = static_cast<uint32_t>(got);
      // All-or-none makes a full pipe an error instead of a silent partial copy.
      ASSERT_EQ(wirra::WriteData(to_client_.get(), buffer, &n, wirra::kWriteDataFlagAllOrNone),
                wirra::WirraResult::kOk);
    }
  }

  int fd() const { return fd_.get(); }

  void UpgradeToTLS(const net::HostPortPair& host_port_pair,
                    const std::optional<::network::TLSClientSocketOptions>& options,
                    const wirra::InlinedStructPtr<TrafficAnnotationTag>& traffic_annotation,
                    wirra::PendingReceiver<TLSClientSocket> receiver,
                    wirra::PendingRemote<SocketObserver> observer,
                    UpgradeToTLSCallback callback) override {
    // Records the request so a test can compare it with what was sent. The annotation is read
    // without a null check because validation refuses a request that lacks one.
    upgrades.push_back({host_port_pair, options, traffic_annotation->unique_id_hash_code});
    // No handshake takes place: the reply is a fixed failure with empty stream handles, and
    // ssl_info is whatever the test stored beforehand.
    std::move(callback).Run(-1, {}, {}, ssl_info);
  }
  void SetSendBufferSize(int32_t size, SetSendBufferSizeCallback callback) override {
    // The two buffer-size setters answer 0 or -1, while SetNoDelay and SetKeepAlive answer with a
    // bool.
    std::move(callback).Run(SetOption(SOL_SOCKET, SO_SNDBUF, size) ? 0 : -1);
  }
  void SetReceiveBufferSize(int32_t size, SetReceiveBufferSizeCallback callback) override {
    std::move(callback).Run(SetOption(SOL_SOCKET, SO_RCVBUF, size) ? 0 : -1);
  }
  void SetNoDelay(bool no_delay, SetNoDelayCallback callback) override {
    std::move(callback).Run(SetOption(IPPROTO_TCP, TCP_NODELAY, no_delay));
  }
  void SetKeepAlive(bool enable, int32_t delay, SetKeepAliveCallback callback) override {
    bool ok = SetOption(SOL_SOCKET, SO_KEEPALIVE, enable);
    // The delay matters only when keep-alive is being turned on; it must then be positive and goes
    // to the kernel in seconds. When turning it off, the delay is ignored.
    if (enable)
      ok = ok && delay > 0 && SetOption(IPPROTO_TCP, TCP_KEEPIDLE, delay);
    std::move(callback).Run(ok);
  }

  // What one UpgradeToTLS call delivered, kept by value so it can be checked after the message is
  // gone.
  struct Upgrade {
    net::HostPortPair host_port_pair;
    std::optional<::network::TLSClientSocketOptions> options;
    uint32_t annotation;
  };
  std::vector<Upgrade> upgrades;
  // Set by the test and returned by UpgradeToTLS; empty means the reply carries no SSL
  // information.
  std::optional<net::SSLInfo> ssl_info;

 private:
  // Takes an int for flags as well as sizes, since these socket options expect an int; true
  // becomes 1.
  bool SetOption(int level, int name, int value) {
    return setsockopt(fd_.get(), level, name, &value, sizeof(value)) == 0;
  }

  base::ScopedFD fd_;
  wirra::ScopedDataPipeProducerHandle to_client_;
  wirra::ScopedDataPipeConsumerHandle from_client_;
};

// Accepts on a listening descriptor that it borrows from BoundSocket and does not close. Each
// accepted connection becomes a ConnectedSocket that lives as long as its pipe.
class ServerSocket : public TCPServerSocket {
 public:
  explicit ServerSocket(int fd) : fd_(fd) {}

  // Accepts a connection that is already waiting.
  void Accept(wirra::PendingRemote<SocketObserver> observer, AcceptCallback callback) override {
    base::ScopedFD accepted(accept(fd_, nullptr, nullptr));
    if (!accepted.is_valid()) {
      // A failed accept still answers, with no address and with empty handles.
      std::move(callback).Run(-1, std::nullopt, {}, {}, {});
      return;
    }
    // The address is read here because the descriptor is moved into the ConnectedSocket a few
    // lines below.
    net::IPEndPoint peer = Name(accepted.get(), getpeername);
    Streams streams = MakeStreams();
    wirra::PendingRemote<TCPConnectedSocket> remote;
    auto socket = std::make_unique<ConnectedSocket>(std::move(accepted), streams);
    // The raw pointer is saved before ownership passes to the self-owned receiver. It stays valid
    // only while the client's end of the pipe is open, because a disconnect deletes the socket.
    accepted_.push_back(socket.get());
    wirra::MakeSelfOwnedReceiver(std::move(socket), remote.InitWithNewPipeAndPassReceiver());
    std::move(callback).Run(0, peer, std::move(remote), std::move(streams.client_receive),
                            std::move(streams.client_send));
  }

  std::vector<ConnectedSocket*> accepted_;

 private:
  int fd_;
};

// A bound TCP socket, as the network context would hand it out.
class BoundSocket : public TCPBoundSocket {
 public:
  // Starts with a loopback TCP socket that is already bound; a test then either listens on it or
  // connects it.
  BoundSocket() : fd_(BoundLoopback(SOCK_STREAM)) {}

  void Listen(int32_t backlog, wirra::PendingReceiver<TCPServerSocket> socket,
              ListenCallback callback) override {
    // When listen() fails, the client's receiver is dropped with the call, so no server socket
    // appears behind it.
    if (listen(fd_.get(), backlog) != 0) {
      std::move(callback).Run(-1);
      return;
    }
    // The server socket only borrows the descriptor, so this object has to keep fd_ open while
    // connections are being accepted.
    server_ = std::make_unique<ServerSocket>(fd_.get());
    server_receiver_ = std::make_unique<wirra::Receiver<TCPServerSocket>>(server_.get(),
                                                                          std::move(socket));
    std::move(callback).Run(0);
  }

  void Connect(const net::AddressList& remote_addr_list,
               wirra::StructPtr<TCPConnectedSocketOptions> options,
               wirra::PendingReceiver<TCPConnectedSocket> socket,
               wirra::PendingRemote<SocketObserver> observer,
               ConnectCallback callback) override {
    // Set before anything can fail, so a test can tell a request that never arrived from one whose
    // connect() failed.
    connect_called = true;
    connect_options = std::move(options);
    // Only the first address in the list is tried, so the list must not be empty.
    sockaddr_in in = ToSockAddr(remote_addr_list.front());
    if (connect(fd_.get(), reinterpret_cast<sockaddr*>(&in), sizeof(in)) != 0) {
      std::move(callback).Run(-1, std::nullopt, std::nullopt, {}, {});
      return;
    }
    // Both endpoints are read while fd_ still holds the descriptor; the move below empties it.
    net::IPEndPoint local = Name(fd_.get());
    net::IPEndPoint peer = Name(fd_.get(), getpeername);
    Streams streams = MakeStreams();
    // The descriptor now belongs to the connected socket. This object can no longer listen or
    // connect with it, and local() has nothing left to name.
    connected = std::make_unique<ConnectedSocket>(std::move(fd_), streams);
    connected_receiver_ = std::make_unique<wirra::Receiver<TCPConnectedSocket>>(
        connected.get(), std::move(socket));
    // The client's pipe ends leave with the reply, while the ends used by Pump() stay in the
    // connected socket.
    std::move(callback).Run(0, local, peer, std::move(streams.client_receive),
                            std::move(streams.client_send));
  }

  // Null until Listen() has succeeded.
  ServerSocket* server() { return server_.get(); }
  net::IPEndPoint local() const { return Name(fd_.get()); }

  bool connect_called = false;
  // Stays null when the client sent null options, which lets a test tell absent options from
  // default ones.
  wirra::StructPtr<TCPConnectedSocketOptions> connect_options;
  std::unique_ptr<ConnectedSocket> connected;

 private:
  // Members are destroyed in reverse order, so the receivers go before the objects they call, and
  // the server socket goes before the descriptor it borrows.
  base::ScopedFD fd_;
  std::unique_ptr<ServerSocket> server_;
  std::unique_ptr<wirra::Receiver<TCPServerSocket>> server_receiver_;
  std::unique_ptr<wirra::Receiver<TCPConnectedSocket>> connected_receiver_;
};

class SocketsTest : public testing::Test {
 protected:
  // Every call and reply is delivered by tasks, so each test runs this between making a request
  // and checking its outcome.
  void Run() { task_environment_.RunUntilIdle(); }

  static void Write(const wirra::ScopedDataPipeProducerHandle& pipe, const std::string& text) {
    // The text must fit in the free space of the pipe, since an all-or-none write does not send a
    // part of it.
    uint32_t n = static_cast<uint32_t>(text.size());
    ASSERT_EQ(wirra::WriteData(pipe.get(), text.data(), &n, wirra::kWriteDataFlagAllOrNone),
              wirra::WirraResult::kOk);
  }
  static std::string Read(const wirra::ScopedDataPipeConsumerHandle& pipe) {
    // Reads at most 256 bytes and then cuts the string to the count returned. An empty pipe gives
    // an empty string, like other failures.
    std::string out(256, '\0');
    uint32_t n = static_cast<uint32_t>(out.size());
    if (wirra::ReadData(pipe.get(), out.data(), &n, wirra::kReadDataFlagNone) !=
        wirra::WirraResult::kOk)
      return "";
    out.resize(n);
    return out;
  }

  base::test::TaskEnvironment task_environment_;
};

struct ConnectReply {
  // The owner answers with 0 or -1, so a 1 left here shows that the reply never came.
  int32_t result = 1;
  std::optional<net::IPEndPoint> local, peer;
  wirra::ScopedDataPipeConsumerHandle receive;
  wirra::ScopedDataPipeProducerHandle send;
};

TEST_F(SocketsTest, ConnectedTcpSocketCarriesBytesBothWays) {
  // A plain kernel listener acts as the peer. The kernel completes a loopback connection from its
  // backlog, so the client can connect before accept() is called.
  base::ScopedFD listener = BoundLoopback(SOCK_STREAM);
  ASSERT_EQ(listen(listener.get(), 1), 0);
  const net::IPEndPoint target = Name(listener.get());

  // Declared before its receiver, which keeps a pointer to it and must be destroyed first.
  BoundSocket bound;
  wirra::Remote<TCPBoundSocket> remote;
  wirra::Receiver<TCPBoundSocket> receiver(&bound, remote.BindNewPipeAndPassReceiver());
  wirra::Remote<TCPConnectedSocket> connected;
  ConnectReply reply;
  remote->Connect(net::AddressList(target), nullptr, connected.BindNewPipeAndPassReceiver(),
                  wirra::PendingRemote<SocketObserver>(),
                  base::BindOnce(
                      [](ConnectReply* out, int32_t result,
                         const std::optional<net::IPEndPoint>& local,
                         const std::optional<net::IPEndPoint>& peer,
                         wirra::ScopedDataPipeConsumerHandle receive,
                         wirra::ScopedDataPipeProducerHandle send) {
                        *out = {result, local, peer, std::move(receive), std::move(send)};
                      },
                      &reply));
  Run();
  ASSERT_EQ(reply.result, 0);
  // Null options reach the owner as null, not as defaults.
  ASSERT_TRUE(bound.connect_called);
  EXPECT_FALSE(bound.connect_options);
  // The endpoint in the reply was read back from the connected socket, so it must name the
  // listener.
  EXPECT_EQ(reply.peer, target);
  ASSERT_TRUE(reply.local && reply.receive.is_valid() && reply.send.is_valid());

  base::ScopedFD peer(accept(listener.get(), nullptr, nullptr));
  ASSERT_TRUE(peer.is_valid());
  // Seen from the accepting end, the remote address is the local endpoint the client was told.
  EXPECT_EQ(Name(peer.get(), getpeername), *reply.local);

  // The text waits in the client's pipe until Pump() carries it to the kernel socket; the second
  // Pump() brings the answer back the other way.
  Write(reply.send, "ping over the stream");
  bound.connected->Pump();
  EXPECT_EQ(ReadSome(peer.get()), "ping over the stream");
  ASSERT_EQ(write(peer.get(), "pong", 4), 4);
  bound.connected->Pump();
  EXPECT_EQ(Read(reply.receive), "pong");

  // The option setters reach the kernel socket.
  std::optional<bool> no_delay;
  connected->SetNoDelay(true, base::BindOnce([](std::optional<bool>* o, bool ok) { *o = ok; },
                                             &no_delay));
  std::optional<bool> keep_alive;
  // Enabling with a delay makes the owner set two options, and it answers true only if both
  // succeed.
  connected->SetKeepAlive(true, 45, base::BindOnce([](std::optional<bool>* o, bool ok) { *o = ok; },
                                                   &keep_alive));
  Run();
  EXPECT_EQ(no_delay, true);
  EXPECT_EQ(keep_alive, true);
  int value = 0;
  socklen_t len = sizeof(value);
  // Asks the kernel directly, so a reply of true that changed nothing would still fail the test.
  ASSERT_EQ(getsockopt(bound.connected->fd(), IPPROTO_TCP, TCP_NODELAY, &value, &len), 0);
  EXPECT_NE(value, 0);
  ASSERT_EQ(getsockopt(bound.connected->fd(), IPPROTO_TCP, TCP_KEEPIDLE, &value, &len), 0);
  // The same 45 that was sent, so the delay is passed on without a change of unit.
  EXPECT_EQ(value, 45);
}

TEST_F(SocketsTest, ListeningTcpSocketAcceptsThroughItsServerSocket) {
  BoundSocket bound;
  wirra::Remote<TCPBoundSocket> remote;
  wirra::Receiver<TCPBoundSocket> receiver(&bound, remote.BindNewPipeAndPassReceiver());
  wirra::Remote<TCPServerSocket> server;
  std::optional<int32_t> listen_result;
  // The server receiver goes along with the request, so the client can queue calls on it before
  // the listen result arrives.
  remote->Listen(4, server.BindNewPipeAndPassReceiver(),
                 base::BindOnce([](std::optional<int32_t>* o, int32_t r) { *o = r; },
                                &listen_result));
  Run();
  ASSERT_EQ(listen_result, 0);

  base::ScopedFD client(socket(AF_INET, SOCK_STREAM, 0));
  sockaddr_in in = ToSockAddr(bound.local());
  // The connection is made before Accept() is requested, because the server socket takes only one
  // that is already waiting.
  ASSERT_EQ(connect(client.get(), reinterpret_cast<sockaddr*>(&in), sizeof(in)), 0);

  // Collects the reply's move-only handles so they outlive the callback; the result again starts
  // at an unused value.
  struct {
    int32_t result = 1;
    std::optional<net::IPEndPoint> remote_addr;
    wirra::PendingRemote<TCPConnectedSocket> socket;
    wirra::ScopedDataPipeConsumerHandle receive;
    wirra::ScopedDataPipeProducerHandle send;
  } accepted;
  server->Accept(wirra::PendingRemote<SocketObserver>(),
                 base::BindOnce(
                     [](decltype(accepted)* out, int32_t result,
                        const std::optional<net::IPEndPoint>& addr,
                        wirra::PendingRemote<TCPConnectedSocket> socket,
                        wirra::ScopedDataPipeConsumerHandle receive,
                        wirra::ScopedDataPipeProducerHandle send) {
                       out->result = result;
                       out->remote_addr = addr;
                       out->socket = std::move(socket);
                       out->receive = std::move(receive);
                       out->send = std::move(send);
                     },
                     &accepted));
  Run();
  ASSERT_EQ(accepted.result, 0);
  // The accepted peer address must be the client socket's own local name.
  EXPECT_EQ(accepted.remote_addr, Name(client.get()));
  ASSERT_TRUE(accepted.socket.is_valid());
  // The server's list gives access to the owning object, whose Pump() the test has to call by
  // hand.
  ASSERT_EQ(bound.server()->accepted_.size(), 1u);

  ASSERT_EQ(write(client.get(), "hello", 5), 5);
  bound.server()->accepted_[0]->Pump();
  EXPECT_EQ(Read(accepted.receive), "hello");
  Write(accepted.send, "welcome");
  bound.server()->accepted_[0]->Pump();
  EXPECT_EQ(ReadSome(client.get()), "welcome");

  // The accepted socket's remote drives the accepted kernel socket.
  wirra::Remote<TCPConnectedSocket> socket(std::move(accepted.socket));
  std::optional<int32_t> result;
  // Only success is checked, because Linux does not store exactly the requested size and the value
  // read back would differ.
  socket->SetReceiveBufferSize(
      8192, base::BindOnce([](std::optional<int32_t>* o, int32_t r) { *o = r; }, &result));
  Run();
  EXPECT_EQ(result, 0);
}

// --- UDP ---------------------------------------------------------------

class UdpSocket : public UDPSocket {
 public:
  // An invalid pending remote leaves the listener unbound, which is enough for tests that never
  // call Pump().
  explicit UdpSocket(wirra::PendingRemote<UDPSocketListener> listener)
      : listener_(std::move(listener)) {}

  // Delivers a datagram that is already waiting.
  void Pump() {
    // Holds one datagram; recvfrom() would cut a longer one to 2048 bytes.
    uint8_t buffer[2048];
    sockaddr_in from = {};
    socklen_t len = sizeof(from);
    // MSG_DONTWAIT makes the call return at once when nothing is waiting, although the socket
    // itself is a blocking one.
    ssize_t n = recvfrom(fd_.get(), buffer, sizeof(buffer), MSG_DONTWAIT,
                         reinterpret_cast<sockaddr*>(&from), &len);
    // Only a negative count means there is nothing to deliver. Zero is a real, empty datagram and
    // still goes to the listener.
    if (n < 0)
      return;
    listener_->OnDatagramReceived(0, FromSockAddr(from),
                                  base::span<const uint8_t>(buffer, static_cast<size_t>(n)));
  }

  void Bind(const net::IPEndPoint& local_addr,
            const wirra::InlinedStructPtr<UDPSocketOptions>& options,
            BindCallback callback) override {
    // Notes whether the options arrived as null, so a test can see that absent options were not
    // replaced by defaults.
    bind_options_null = !options;
    // A repeated Bind closes the earlier socket and starts with a new one.
    fd_.reset(socket(AF_INET, SOCK_DGRAM, 0));
    sockaddr_in in = ToSockAddr(local_addr);
    if (bind(fd_.get(), reinterpret_cast<sockaddr*>(&in), sizeof(in)) != 0) {
      std::move(callback).Run(-1, std::nullopt);
      return;
    }
    // Reports the address the kernel gave the socket, which matters when the request asked for
    // port 0.
    std::move(callback).Run(0, Name(fd_.get()));
  }
  void Connect(const net::IPEndPoint&, const wirra::InlinedStructPtr<UDPSocketOptions>&,
               ConnectCallback callback) override {
    // Connecting is not supported here, but the callback runs with an error so the client is not
    // left waiting.
    std::move(callback).Run(-1, std::nullopt);
  }
  void SetBroadcast(bool broadcast, SetBroadcastCallback callback) override {
    int value = broadcast;
    std::move(callback).Run(
        setsockopt(fd_.get(), SOL_SOCKET, SO_BROADCAST, &value, sizeof(value)) == 0 ? 0 : -1);
  }
  void SetSendBufferSize(int32_t, SetSendBufferSizeCallback callback) override {
    std::move(callback).Run(-1);
  }
  void SetReceiveBufferSize(int32_t, SetReceiveBufferSizeCallback callback) override {
    std::move(callback).Run(-1);
  }
  void JoinGroup(const net::IPAddress&, JoinGroupCallback callback) override {
    std::move(callback).Run(-1);
  }
  void LeaveGroup(const net::IPAddress&, LeaveGroupCallback callback) override {
    std::move(callback).Run(-1);
  }
  // The Post calls have no reply, so the arguments are recorded for the test; a pair is stored as
  // two values in their order.
  void PostInteger(uint32_t value) override { integers.push_back(value); }
  void PostIntegerPair(uint32_t value, uint32_t second_value) override {
    integers.push_back(value);
    integers.push_back(second_value);
  }
  void SendTo(const net::IPEndPoint& dest_addr, base::span<const uint8_t> data,
              const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
              SendToCallback callback) override {
    sockaddr_in in = ToSockAddr(dest_addr);
    ssize_t n = sendto(fd_.get(), data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&in),
                       sizeof(in));
    // Counts as sent only if the kernel took the whole datagram.
    std::move(callback).Run(n == static_cast<ssize_t>(data.size()) ? 0 : -1);
  }
  void Send(base::span<const uint8_t>, const wirra::InlinedStructPtr<TrafficAnnotationTag>&,
            SendCallback callback) override {
    std::move(callback).Run(-1);
  }
  void PostSignal() override { ++signals; }

  bool bind_options_null = false;
  std::vector<uint32_t> integers;
  int signals = 0;

 private:
  base::ScopedFD fd_;
  wirra::Remote<UDPSocketListener> listener_;
};

class Listener : public UDPSocketListener {
 public:
  void OnDatagramReceived(int32_t result, const std::optional<net::IPEndPoint>& src_addr,
                          std::optional<base::span<const uint8_t>> data) override {
    // The three lists grow together, so the same index in each describes one datagram.
    results.push_back(result);
    sources.push_back(src_addr);
    // The bytes are copied because the span does not own them. Absent data stays nullopt and so
    // differs from an empty datagram, which becomes "".
    datagrams.push_back(data ? std::optional<std::string>(std::string(data->begin(), data->end()))
                             : std::nullopt);
  }
  std::vector<int32_t> results;
  std::vector<std::optional<net::IPEndPoint>> sources;
  std::vector<std::optional<std::string>> datagrams;
};

TEST_F(SocketsTest, BoundUdpSocketSendsAndDeliversDatagrams) {
  Listener listener;
  wirra::PendingRemote<UDPSocketListener> listener_remote;
  wirra::Receiver<UDPSocketListener> listener_receiver(
      &listener, listener_remote.InitWithNewPipeAndPassReceiver());
  UdpSocket owner(std::move(listener_remote));
  wirra::Remote<UDPSocket> socket;
  wirra::Receiver<UDPSocket> receiver(&owner, socket.BindNewPipeAndPassReceiver());

  std::optional<net::IPEndPoint> local;
  int32_t result = 1;
  // Port 0 lets the kernel choose a free port, and the reply has to carry the real one.
  socket->Bind(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), nullptr,
               base::BindOnce(
                   [](int32_t* r, std::optional<net::IPEndPoint>* out, int32_t result,
                      const std::optional<net::IPEndPoint>& addr) {
                     *r = result;
                     *out = addr;
                   },
                   &result, &local));
  Run();
  ASSERT_EQ(result, 0);
  ASSERT_TRUE(local && local->port() != 0);
  EXPECT_TRUE(owner.bind_options_null);

  // A datagram from a peer reaches the listener with its source.
  base::ScopedFD peer = BoundLoopback(SOCK_DGRAM);
  const net::IPEndPoint peer_addr = Name(peer.get());
  // The empty string checks that a zero-length datagram is delivered with data present, not
  // dropped or reported as missing.
  for (const std::string& datagram : {std::string("first datagram"), std::string()}) {
    sockaddr_in to = ToSockAddr(*local);
    ASSERT_EQ(sendto(peer.get(), datagram.data(), datagram.size(), 0,
                     reinterpret_cast<sockaddr*>(&to), sizeof(to)),
              static_cast<ssize_t>(datagram.size()));
    // Each Pump() takes one datagram, so it is called once after each send.
    owner.Pump();
  }
  Run();
  EXPECT_EQ(listener.results, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(listener.sources, (std::vector<std::optional<net::IPEndPoint>>(2, peer_addr)));
  EXPECT_EQ(listener.datagrams,
            (std::vector<std::optional<std::string>>{"first datagram", ""}));

  // A datagram the client sends reaches the peer from the bound address.
  const std::string out = "reply datagram";
  int32_t send_result = 1;
  // The destination is an ordinary kernel socket, so the bytes received there show that the
  // request reached sendto().
  socket->SendTo(peer_addr,
                 base::span<const uint8_t>(reinterpret_cast<const uint8_t*>(out.data()),
                                           out.size()),
                 TrafficAnnotationTag::New(7),
                 base::BindOnce([](int32_t* r, int32_t result) { *r = result; }, &send_result));
  // Queued behind SendTo on the same pipe, so the single Run() below delivers all three calls.
  socket->PostIntegerPair(3, 4);
  socket->PostSignal();
  Run();
  EXPECT_EQ(send_result, 0);
  char buffer[64];
  sockaddr_in from = {};
  socklen_t len = sizeof(from);
  ssize_t n = recvfrom(peer.get(), buffer, sizeof(buffer), MSG_DONTWAIT,
                       reinterpret_cast<sockaddr*>(&from), &len);
  ASSERT_EQ(n, static_cast<ssize_t>(out.size()));
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), out);
  // The datagram must come from the address that Bind reported, not from some other socket.
  EXPECT_EQ(FromSockAddr(from), *local);
  EXPECT_EQ(owner.integers, (std::vector<uint32_t>{3, 4}));
  EXPECT_EQ(owner.signals, 1);
}


// --- The TLS upgrade and its native records ----------------------------

struct UpgradeReply {
  int32_t result = 1;
  std::optional<net::SSLInfo> ssl_info;
};

TEST_F(SocketsTest, UpgradeCarriesHostOptionsAndSslInformation) {
  Streams streams = MakeStreams();
  base::ScopedFD fd(socket(AF_INET, SOCK_STREAM, 0));
  // The socket is never connected: UpgradeToTLS here only records its arguments and does not touch
  // the descriptor.
  ConnectedSocket owner(std::move(fd), streams);
  wirra::Remote<TCPConnectedSocket> remote;
  wirra::Receiver<TCPConnectedSocket> receiver(&owner, remote.BindNewPipeAndPassReceiver());

  net::SSLInfo info;
  info.version = net::SSLProtocolVersion::kTLS12;
  info.cipher_suite = 0xc02f;
  // Two entries of different lengths, 4 and 5 bytes, so a chain that came back cut or in another
  // order would compare unequal.
  info.certificate_chain = {std::string("\x30\x82\x01\x0a", 4), std::string("\x30\x03\x02\x01\x01", 5)};
  info.is_issued_by_known_root = true;

  const ::network::TLSClientSocketOptions options{net::SSLProtocolVersion::kTLS11,
                                                  net::SSLProtocolVersion::kTLS13, true, false};
  // The first round sends options and the second none; the SSL information follows the same
  // pattern, so present and absent are tested in both directions.
  for (const std::optional<::network::TLSClientSocketOptions>& sent :
       {std::optional(options), std::optional<::network::TLSClientSocketOptions>()}) {
    owner.ssl_info = sent ? std::optional(info) : std::nullopt;
    UpgradeReply reply;
    wirra::Remote<TLSClientSocket> tls;
    remote->UpgradeToTLS(net::HostPortPair("tls.example", 8443), sent, TrafficAnnotationTag::New(99),
                         tls.BindNewPipeAndPassReceiver(), wirra::PendingRemote<SocketObserver>(),
                         base::BindOnce(
                             [](UpgradeReply* out, int32_t result,
                                wirra::ScopedDataPipeConsumerHandle,
                                wirra::ScopedDataPipeProducerHandle,
                                const std::optional<net::SSLInfo>& ssl_info) {
                               *out = {result, ssl_info};
                             },
                             &reply));
    Run();
    // The owner's fixed answer, not a transport failure; the test is about the values carried with
    // it.
    EXPECT_EQ(reply.result, -1);
    EXPECT_EQ(reply.ssl_info, owner.ssl_info);
    EXPECT_EQ(owner.upgrades.back().host_port_pair, net::HostPortPair("tls.example", 8443));
    EXPECT_EQ(owner.upgrades.back().options, sent);
    EXPECT_EQ(owner.upgrades.back().annotation, 99u);
  }
}

// --- Requests refused before the owner sees them ------------------------

template <typename X, typename Impl>
ValidationError Refusal(Impl* impl, wirra::Message message) {
  // Must exist before the dispatch, so that it picks up the code reported while the message is
  // refused.
  wirra::test::ScopedValidationReportCapture capture;
  EXPECT_FALSE(wirra::test::Dispatch<X>(impl, message));
  return capture.last_code();
}

wirra::Message ConnectRequest() {
  auto options = TCPConnectedSocketOptions::New(1024, 2048, false, TCPKeepAliveOptions::New(true, 30));
  // Needed only to make a valid receiver handle for the request, since validation refuses an
  // invalid one.
  wirra::Remote<TCPConnectedSocket> unused;
  return wirra::test::CaptureMessage<TCPBoundSocket>([&](auto& proxy) {
    proxy.Connect(net::AddressList(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 80)),
                  std::move(options), unused.BindNewPipeAndPassReceiver(),
                  wirra::PendingRemote<SocketObserver>(), base::DoNothing());
  });
}

// Pass real options when a test edits version fields, because with nullopt there is no options
// record to edit.
wirra::Message UpgradeRequest(const std::optional<::network::TLSClientSocketOptions>& options) {
  wirra::Remote<TLSClientSocket> unused;
  return wirra::test::CaptureMessage<TCPConnectedSocket>([&](auto& proxy) {
    proxy.UpgradeToTLS(net::HostPortPair("tls.example", 443), options, TrafficAnnotationTag::New(1),
                       unused.BindNewPipeAndPassReceiver(),
                       wirra::PendingRemote<SocketObserver>(), base::DoNothing());
  });
}

TEST_F(SocketsTest, TcpRequestsRefusedWithTheirCodes) {
  using ConnectParams = internal::TCPBoundSocket_Connect_Params_Data;
  using UpgradeParams = internal::TCPConnectedSocket_UpgradeToTLS_Params_Data;
  using wirra::test::Edit;

  // The writers' own request passes and reaches the owner.
  {
    // The unedited request is tried first, so the refusals below can be put down to their edits.
    BoundSocket bound;
    wirra::Message message = ConnectRequest();
    EXPECT_TRUE(wirra::test::Dispatch<TCPBoundSocket>(&bound, message));
    // The owner stores the options before it calls connect(), so this holds whether or not
    // anything listens on port 80.
    ASSERT_TRUE(bound.connect_options);
    ASSERT_TRUE(bound.connect_options->keep_alive_options);
    EXPECT_EQ(*bound.connect_options->keep_alive_options, TCPKeepAliveOptions(true, 30));
    EXPECT_FALSE(bound.connect_options->no_delay);
  }

  // Each case changes one part of an otherwise good request and names the code that change must
  // produce.
  struct ConnectCase {
    const char* name;
    std::function<void(ConnectParams*)> edit;
    ValidationError code;
  } connect_cases[] = {
      {"null address list", [](ConnectParams* p) { p->remote_addr_list.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"invalid socket handle", [](ConnectParams* p) { p->socket.value = UINT32_MAX; },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_INVALID_HANDLE},
      {"keep-alive options of the wrong size",
       [](ConnectParams* p) {
         // Eight bytes cover the header alone and leave no room for the flag and the delay. The
         // bad record is two levels down, so validation has to follow nested pointers.
         p->options.Get()->keep_alive_options.Get()->header_.num_bytes = 8;
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
  };
  for (const ConnectCase& c : connect_cases) {
    SCOPED_TRACE(c.name);
    BoundSocket bound;
    EXPECT_EQ(Refusal<TCPBoundSocket>(&bound, Edit<ConnectParams>(ConnectRequest(), c.edit)),
              c.code);
    // The request must have been stopped before Connect() was entered.
    EXPECT_FALSE(bound.connect_called);
  }

  const ::network::TLSClientSocketOptions defaults;
  struct UpgradeCase {
    const char* name;
    std::function<void(UpgradeParams*)> edit;
    ValidationError code;
  } upgrade_cases[] = {
      {"null traffic annotation", [](UpgradeParams* p) { p->traffic_annotation.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"null host-port pair", [](UpgradeParams* p) { p->host_port_pair.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"version above TLS 1.3", [](UpgradeParams* p) { p->options.Get()->version_max = 4; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"negative version", [](UpgradeParams* p) { p->options.Get()->version_min = -1; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      // An empty version range would leave the handshake nothing to offer.
      {"minimum above maximum",
       [](UpgradeParams* p) {
         // Both 3 and 2 are known versions, so the enum check accepts them. The order of the pair
         // is checked only on reading, hence the deserialization code.
         p->options.Get()->version_min = 3;
         p->options.Get()->version_max = 2;
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      // The pickled port is the last int of the payload.
      {"port beyond 16 bits",
       [](UpgradeParams* p) {
         auto* bytes = p->host_port_pair.Get()->data.Get();
         // Above 65535 but a valid 32-bit int, so it is noticed only when the pickle is read.
         int32_t port = 70000;
         memcpy(bytes->storage() + bytes->size() - 4, &port, 4);
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
  };
  for (const UpgradeCase& c : upgrade_cases) {
    SCOPED_TRACE(c.name);
    Streams streams = MakeStreams();
    // No real descriptor is needed, because a refused request never reaches the socket.
    ConnectedSocket owner(base::ScopedFD(), streams);
    EXPECT_EQ(Refusal<TCPConnectedSocket>(&owner, Edit<UpgradeParams>(UpgradeRequest(defaults), c.edit)),
              c.code);
    EXPECT_TRUE(owner.upgrades.empty());
  }

  // A refused pickle leaves the message as it arrived.
  wirra::Message message = Edit<UpgradeParams>(UpgradeRequest(std::nullopt), [](UpgradeParams* p) {
    auto* bytes = p->host_port_pair.Get()->data.Get();
    // Below the port range this time, so the refusal again happens while reading, after validation
    // has passed.
    int32_t port = -1;
    memcpy(bytes->storage() + bytes->size() - 4, &port, 4);
  });
  // Taken after the edit and before the dispatch, so any byte changed by the failed read would
  // show in the comparison.
  const std::vector<uint8_t> before(message.payload(),
                                    message.payload() + message.payload_num_bytes());
  Streams streams = MakeStreams();
  ConnectedSocket owner(base::ScopedFD(), streams);
  EXPECT_FALSE(wirra::test::Dispatch<TCPConnectedSocket>(&owner, message));
  EXPECT_EQ(std::vector<uint8_t>(message.payload(), message.payload() + message.payload_num_bytes()),
            before);
}

TEST_F(SocketsTest, UdpRequestsRefusedWithTheirCodes) {
  using SendToParams = internal::UDPSocket_SendTo_Params_Data;
  using BindParams = internal::UDPSocket_Bind_Params_Data;
  using wirra::test::Edit;
  const uint8_t bytes[] = {1, 2, 3};
  // Builds a new request on every call, so an edit made for one case cannot leak into another.
  auto send_to = [&] {
    return wirra::test::CaptureMessage<UDPSocket>([&](auto& proxy) {
      proxy.SendTo(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 9), bytes,
                   TrafficAnnotationTag::New(1), base::DoNothing());
    });
  };
  auto bind = [] {
    return wirra::test::CaptureMessage<UDPSocket>([](auto& proxy) {
      // Sends real options, since the wrong-size case below needs an options record to edit.
      proxy.Bind(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), UDPSocketOptions::New(),
                 base::DoNothing());
    });
  };
  struct Case {
    const char* name;
    // Each case builds its own message, because SendTo and Bind have different parameter types to
    // edit.
    std::function<wirra::Message()> make;
    ValidationError code;
  } cases[] = {
      {"SendTo without data",
       [&] { return Edit<SendToParams>(send_to(), [](SendToParams* p) { p->data.Set(nullptr); }); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"SendTo without annotation",
       [&] {
         return Edit<SendToParams>(send_to(),
                                   [](SendToParams* p) { p->traffic_annotation.Set(nullptr); });
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"Bind without endpoint",
       [&] { return Edit<BindParams>(bind(), [](BindParams* p) { p->local_addr.Set(nullptr); }); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
      {"Bind with options of the wrong size",
       [&] {
         // Only the claimed size changes and the fields stay as written, so it is the header check
         // that refuses the request.
         return Edit<BindParams>(bind(),
                                 [](BindParams* p) { p->options.Get()->header_.num_bytes = 24; });
       },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_STRUCT_HEADER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UdpSocket owner{wirra::PendingRemote<UDPSocketListener>()};
    EXPECT_EQ(Refusal<UDPSocket>(&owner, c.make()), c.code);
    EXPECT_FALSE(owner.bind_options_null);
  }
}


// --- SSL configuration ---------------------------------------------------

class ConfigClient : public SSLConfigClient {
 public:
  // Keeps a copy of each configuration in order of arrival; an empty list means nothing got
  // through.
  void OnSSLConfigUpdated(const ::network::SSLConfig& config) override { configs.push_back(config); }
  std::vector<::network::SSLConfig> configs;
};

TEST_F(SocketsTest, SslConfigurationsAndTheirRefusals) {
  ConfigClient client;
  wirra::Remote<SSLConfigClient> remote;
  wirra::Receiver<SSLConfigClient> receiver(&client, remote.BindNewPipeAndPassReceiver());
  ::network::SSLConfig config;
  // Moves several fields away from their defaults, so one that was lost on the way would compare
  // unequal.
  config.rev_checking_enabled = true;
  config.version_min = net::SSLProtocolVersion::kTLS13;
  config.disabled_cipher_suites = {0xc013, 0x009c};
  config.client_cert_pooling_policy = {"pooled.example"};
  config.ech_enabled = false;
  remote->OnSSLConfigUpdated(config);
  // The default configuration follows, which checks that nothing from the first one carries over.
  remote->OnSSLConfigUpdated(::network::SSLConfig());
  Run();
  EXPECT_EQ(client.configs, (std::vector<::network::SSLConfig>{config, ::network::SSLConfig()}));

  using Params = internal::SSLConfigClient_OnSSLConfigUpdated_Params_Data;
  wirra::Message written = wirra::test::CaptureMessage<SSLConfigClient>(
      [](auto& proxy) { proxy.OnSSLConfigUpdated(::network::SSLConfig()); });
  // Defaults: only the two trailing flags set, TLS 1.2 to 1.3.
  const auto* data = test::EditRecord<Params>(written)->ssl_config.Get();
  // The flags are packed in the byte after the 8-byte header. 0x30 is binary 00110000: bits 4 and
  // 5 are set and the four below them are clear.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(data)[8], 0x30);
  // The wire value 2 stands for TLS 1.2 and 3 for TLS 1.3, so the case below that sends 4 lies
  // just past the known range.
  EXPECT_EQ(data->version_min, 2);
  EXPECT_EQ(data->version_max, 3);

  const struct {
    const char* name;
    std::function<void(Params*)> edit;
    ValidationError code;
  } cases[] = {
      {"minimum above maximum",
       [](Params* p) {
         // Each version is valid alone; only the comparison made on reading finds that 3 to 2 is
         // an empty range.
         p->ssl_config.Get()->version_min = 3;
         p->ssl_config.Get()->version_max = 2;
       },
       ValidationError::VALIDATION_ERROR_DESERIALIZATION_FAILED},
      {"maximum above TLS 1.3", [](Params* p) { p->ssl_config.Get()->version_max = 4; },
       ValidationError::VALIDATION_ERROR_UNKNOWN_ENUM_VALUE},
      {"null cipher suites", [](Params* p) { p->ssl_config.Get()->disabled_cipher_suites.Set(nullptr); },
       ValidationError::VALIDATION_ERROR_UNEXPECTED_NULL_POINTER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new client for each case, so its list shows what this message alone delivered.
    ConfigClient fresh;
    wirra::Message message = wirra::test::Edit<Params>(
        wirra::test::CaptureMessage<SSLConfigClient>(
            [](auto& proxy) { proxy.OnSSLConfigUpdated(::network::SSLConfig()); }),
        c.edit);
    wirra::test::ScopedValidationReportCapture capture;
    EXPECT_FALSE(wirra::test::Dispatch<SSLConfigClient>(&fresh, message));
    EXPECT_EQ(capture.last_code(), c.code);
    // The refusal has to happen before the client is called, not after it has seen a partly read
    // configuration.
    EXPECT_TRUE(fresh.configs.empty());
  }
}

}  // namespace
}  // namespace network::wirram

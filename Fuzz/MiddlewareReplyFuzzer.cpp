// The middleware client's reading of the answer to a call. The input is the answer frame's type
// byte and its payload; a loopback server sends them, with a header carrying the call's number
// and the payload's length, in reply to each call of a real client. An input that starts with
// 'G' is the answer to the greeting instead: the client connects anew and the server answers
// its greeting with the rest. The first 16 bytes are also decoded as a frame header, which must
// encode back to the same bytes when it is accepted.
#include "FuzzSupport.h"

#include "Middleware/QMRegistration.h"
#include "QMTypes/QMM_Protocol.h"
#include "QMTypes/QMTypes.h"

#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

using Bytes = std::vector<unsigned char>;

bool ReceiveExactly(int fd, unsigned char* buffer, size_t length)
{
  for (size_t done = 0; done < length;) {
    const ssize_t count = ::recv(fd, buffer + done, length - done, 0);
    if (count <= 0)
      return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

bool SendAll(int fd, const Bytes& bytes)
{
  for (size_t done = 0; done < bytes.size();) {
    const ssize_t count = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (count <= 0)
      return false;
    done += static_cast<size_t>(count);
  }
  return true;
}

void PutU32(Bytes& bytes, size_t at, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// A frame of the given type, call number and payload.
Bytes Frame(unsigned char type, uint32_t callNumber, const unsigned char* payload, size_t length)
{
  Bytes frame(QMM_Protocol::kHeaderSize + length, 0);
  std::memcpy(frame.data(), "QMW1", 4);
  frame[4] = type;
  PutU32(frame, 8, callNumber);
  PutU32(frame, 12, static_cast<uint32_t>(length));
  if (length)
    std::memcpy(frame.data() + QMM_Protocol::kHeaderSize, payload, length);
  return frame;
}

// Answers every greeting properly and every call with the reply set last. It runs for the
// whole process; one connection at a time, as the one client makes.
class ReplyServer {
public:
  ReplyServer()
  {
    mListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    FUZZ_CHECK(mListener >= 0 && ::bind(mListener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
               ::listen(mListener, 4) == 0 &&
               ::getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &length) == 0);
    mPort = ntohs(address.sin_port);
    std::thread([this] { Serve(); }).detach();
  }

  unsigned short Port() const { return mPort; }

  // The answer to the next calls, or to the next greetings.
  void SetReply(const uint8_t* data, size_t size, bool toGreeting)
  {
    std::lock_guard lock(mMutex);
    mReply.assign(data, data + size);
    mToGreeting = toGreeting;
  }

private:
  void Serve()
  {
    for (;;) {
      const int fd = ::accept4(mListener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0)
        continue;
      ServeConnection(fd);
      ::close(fd);
    }
  }

  void ServeConnection(int fd)
  {
    for (;;) {
      unsigned char head[QMM_Protocol::kHeaderSize];
      if (!ReceiveExactly(fd, head, sizeof head))
        return;
      const uint32_t callNumber = (uint32_t(head[8]) << 24) | (uint32_t(head[9]) << 16) |
                                  (uint32_t(head[10]) << 8) | uint32_t(head[11]);
      const uint32_t length = (uint32_t(head[12]) << 24) | (uint32_t(head[13]) << 16) |
                              (uint32_t(head[14]) << 8) | uint32_t(head[15]);
      if (length > QMM_Protocol::kMaxPayload)
        return;
      Bytes payload(length);
      if (!ReceiveExactly(fd, payload.data(), payload.size()))
        return;
      Bytes answer;
      std::unique_lock lock(mMutex);
      if (head[4] == QMM_Protocol::kHello && !mToGreeting) {
        QM_TMemoryStream bytes;
        {
          QM_TDataStream stream(bytes);
          stream.PackUnsigned(QMM_Protocol::kVersion);
          stream.PackString(std::string("fuzz"));
        }
        answer = Frame(QMM_Protocol::kHelloReply, callNumber, bytes.Bytes().data(), bytes.Size());
      } else {
        const size_t size = mReply.size();
        answer = Frame(size ? mReply[0] : static_cast<unsigned char>(QMM_Protocol::kReply), callNumber, size ? mReply.data() + 1 : nullptr,
                       size ? size - 1 : 0);
      }
      lock.unlock();
      if (!SendAll(fd, answer))
        return;
    }
  }

  int mListener = -1;
  unsigned short mPort = 0;
  std::mutex mMutex;
  Bytes mReply;
  bool mToGreeting = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static ReplyServer* const server = [] {
    FUZZ_CHECK(__QM_INITIALIZATION_FUNCTION_qmtypes__() && __QM_INITIALIZATION_FUNCTION_Ticket__());
    return new ReplyServer;
  }();
  static QMM_TClient* const client = [] {
    auto* made = new QMM_TClient;
    made->SetConnectionAddress(QM_TString("127.0.0.1"), QM_TString("Fuzz"), server->Port());
    made->SetTimeouts(5000, 5000);
    return made;
  }();

  if (size >= QMM_Protocol::kHeaderSize) {
    try {
      const QMM_Protocol::FrameHeader header = QMM_Protocol::DecodeHeader(data);
      const auto encoded = QMM_Protocol::EncodeHeader(header);
      FUZZ_CHECK(std::memcmp(encoded.data(), data, encoded.size()) == 0);
      FUZZ_CHECK(header.length <= QMM_Protocol::kMaxPayload);
    } catch (const QM_EException&) {
    }
  }

  const bool toGreeting = size > 0 && data[0] == 'G';
  if (toGreeting) {
    server->SetReply(data + 1, size - 1, true);
    client->Disconnect();
  } else {
    server->SetReply(data, size, false);
  }
  try {
    const QM_TAny result = client->RPC(QM_TString("Call"));
    // A result that was read packs again.
    QM_TMemoryStream bytes;
    QM_TDataStream stream(bytes);
    result.QM_Pack(stream);
  } catch (const QM_EException&) {
    // Refused replies and error replies alike arrive as middleware exceptions.
  }
  return 0;
}

#pragma once
// The framing of remote calls over TCP, shared by the client and the workflow-server stand-in.
// Every frame is a 16-byte header and a payload in the QM_TDataStream encoding:
//   magic "QMW1" | type (1 byte) | 3 zero bytes | call number (u32, big-endian) |
//   payload length (u32, big-endian, at most kMaxPayload)
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QMM_Protocol {

constexpr std::size_t kHeaderSize = 16;
constexpr std::uint32_t kMaxPayload = 16u << 20;
constexpr std::uint32_t kVersion = 1;
constexpr unsigned short kDefaultPort = 8088;

enum FrameType : unsigned char {
  kHello = 'H',       // client: version (unsigned), service name (string)
  kHelloReply = 'h',  // server: version (unsigned), server name (string)
  kCall = 'C',        // client: method (string), count, each argument as a QM_TAny's contents
  kDictCall = 'D',    // client: the request QM_TDict as one value ("M" method, "P1".. arguments)
  kReply = 'R',       // server: the result as a QM_TAny's contents
  kError = 'E',       // server: the exception as one value (class name and sections)
};

struct FrameHeader {
  FrameType type = kCall;
  std::uint32_t callNumber = 0;
  std::uint32_t length = 0;
};

std::array<unsigned char, kHeaderSize> EncodeHeader(const FrameHeader& header);
// Raises a middleware exception (QM_EWrongPacketSize) for a wrong magic, an unknown type,
// non-zero reserved bytes or a length above kMaxPayload.
FrameHeader DecodeHeader(const unsigned char* bytes);

// "host", "host:port", "[v6 address]" or "[v6 address]:port"; port 0 picks the port of the
// text, else the default port. Raises QM_ECouldNotCreateSocket for an empty or malformed text.
void SplitServer(const std::string& server, unsigned short port, std::string& host,
                 unsigned short& resolvedPort, unsigned short defaultPort = kDefaultPort);

} // namespace QMM_Protocol

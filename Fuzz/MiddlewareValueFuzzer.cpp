// The middleware's unpacking of one serialized value of any class, as replies, calls and events
// carry them, with the program's exception and ticket classes registered.
#include "FuzzSupport.h"

#include "Middleware/QMRegistration.h"
#include "QMTypes/QMTypes.h"

#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes Pack(const QM_IPackable& value)
{
  QM_TMemoryStream bytes;
  QM_TDataStream stream(bytes);
  stream << value;
  return bytes.Bytes();
}

std::unique_ptr<QM_IPackable> Unpack(const unsigned char* data, size_t size)
{
  QM_TMemoryStream bytes(data, 1, size, nullptr);
  QM_TDataStream stream(bytes);
  return stream.UnpackNewObject();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  static const bool registered =
    __QM_INITIALIZATION_FUNCTION_qmtypes__() && __QM_INITIALIZATION_FUNCTION_Ticket__();
  FUZZ_CHECK(registered);

  // A typed read, as the event stream reads its bodies: refused or read, never more.
  {
    QM_TMemoryStream bytes(data, 1, size, nullptr);
    QM_TDataStream stream(bytes);
    QM_TDict dict;
    try {
      stream >> dict;
    } catch (const QM_EException&) {
    }
  }

  std::unique_ptr<QM_IPackable> value;
  try {
    value = Unpack(data, size);
  } catch (const QM_EException&) {
    return 0;
  }
  if (!value)
    return 0;
  // A value that was read packs to bytes that read back as the same value.
  const Bytes packed = Pack(*value);
  std::unique_ptr<QM_IPackable> again;
  try {
    again = Unpack(packed.data(), packed.size());
  } catch (const QM_EException& exception) {
    std::fprintf(stderr, "repacked value refused: %s\n", exception.QM_Message().str().c_str());
    FUZZ_CHECK(false);
  }
  FUZZ_CHECK(again);
  FUZZ_CHECK(Pack(*again) == packed);
  return 0;
}

// The preflight controls file: "velc", the version, one record per control (a body length, then
// the body that the control's WriteFilter makes), and an end mark 0; every integer a signed
// 32-bit word, most significant byte first.
#include "Activities/CruiseFilter.h"

#include "VelGenLib/Messages.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/Debug.h"
#include "VelSys/FileSpec.h"
#include "VelSys/RegularFile.h"

#include <charconv>
#include <fstream>
#include <iterator>

namespace VelCruise {

namespace {

constexpr int32_t kVersion = 1;
// A controls file holds a few hundred bytes; anything near this is no controls file.
constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;
const char* const kDamaged = "Error : File may be damaged";

// Reads words and strings from a byte range; every read past the range fails.
class Reader {
public:
  Reader(const std::string& bytes, std::size_t begin, std::size_t end) : mBytes(&bytes), mPosition(begin), mEnd(end) {}

  bool Word(int32_t& value)
  {
    if (mEnd - mPosition < 4)
      return false;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
      bits = (bits << 8) | static_cast<unsigned char>((*mBytes)[mPosition++]);
    value = static_cast<int32_t>(bits);
    return true;
  }
  // The bytes up to a zero byte, which must lie in the range.
  bool Text(std::string& text)
  {
    const std::size_t zero = mBytes->find('\0', mPosition);
    if (zero == std::string::npos || zero >= mEnd)
      return false;
    text = mBytes->substr(mPosition, zero - mPosition);
    mPosition = zero + 1;
    return true;
  }
  std::size_t Position() const { return mPosition; }
  std::size_t Left() const { return mEnd - mPosition; }

private:
  const std::string* mBytes;
  std::size_t mPosition;
  std::size_t mEnd;
};

// One control of a record body; null when the body is too short for its kind's fields.
std::unique_ptr<FilterType> ReadFilter(Reader& body)
{
  int32_t id = 0;
  int32_t level = 0;
  if (!body.Word(id) || !body.Word(level))
    return nullptr;
  // Stored levels are taken as they are: no default level here.
  std::unique_ptr<FilterType> filter = FilterType::GetFilter(id, 0, 0.0, nullptr);
  filter->SetLevel(ConvertAlertLevel(level));
  if (auto* valued = dynamic_cast<FilterParameterizedFloatTyp*>(filter.get())) {
    int32_t whole = 0;
    int32_t fraction = 0;
    if (!body.Word(whole) || !body.Word(fraction))
      return nullptr;
    // No writer makes a value that could not be written again (a fraction of more than half
    // past the largest whole number); such a record is damage.
    const double value = whole + fraction * 0.000000001;
    if (!FitsControlsFile(value))
      return nullptr;
    valued->SetValue(value);
  } else if (auto* named = dynamic_cast<FilterParameterizedNameTyp*>(filter.get())) {
    std::string name;
    if (!body.Text(name))
      return nullptr;
    named->SetName(Bounded(name, FilterType::kMaxTextLength));
  }
  return filter;
}

bool ReadFile(const VelSys::FileSpec& file, std::string& bytes)
{
  return file.IsValid() && VelSys::ReadRegularFile(file.GetPath(), kMaxFileSize, bytes);
}

} // namespace

bool SaveFilters(const VelSys::FileSpec& file, const FilterList& filters)
{
  // Written, such a value would read back as another one (3e9 as 2147483649.147).
  for (const auto& filter : filters)
    if (filter->GetKind() == 1 && !FitsControlsFile(filter->GetValue())) {
      char value[64];
      const auto written = std::to_chars(value, value + sizeof value, filter->GetValue(), std::chars_format::general, 15);
      VelGen::ShowInfoMessage(4, 1, "The preflight controls were not saved: the value " +
                                      std::string(value, static_cast<std::size_t>(written.ptr - value)) +
                                      " of \"" + filter->GetDisplayText() +
                                      "\" lies outside what a controls file keeps (-2147483648 to 2147483647).");
      return false;
    }
  std::string bytes = "velc";
  AppendWord(bytes, kVersion);
  for (const auto& filter : filters) {
    std::string body;
    filter->WriteFilter(body);
    AppendWord(bytes, static_cast<int32_t>(body.size()));
    bytes += body;
  }
  AppendWord(bytes, 0);
  std::string error;
  if (!file.IsValid() || !VelSys::WriteFileAtomically(file.GetPath(), bytes, &error)) {
    VelSys::debug("controls file not written: %s", error.c_str());
    VelGen::ShowInfoMessage(4, 1, "The controls file \"" + file.GetPath() + "\" could not be written.");
    return false;
  }
  return true;
}

bool LoadFilters(const VelSys::FileSpec& file, FilterList& filters)
{
  std::string bytes;
  if (!ReadFile(file, bytes)) {
    VelGen::ShowInfoMessage(4, 1, "The controls file \"" + file.GetPath() + "\" could not be read.");
    return false;
  }
  Reader reader(bytes, 0, bytes.size());
  int32_t version = 0;
  bool intact = bytes.compare(0, 4, "velc") == 0 && bytes.size() >= 8;
  FilterList loaded;
  if (intact) {
    reader = Reader(bytes, 4, bytes.size());
    intact = reader.Word(version) && version > 0;
  }
  // The records up to the end mark; a record that runs past the file or is too short for its
  // fields makes the whole file unusable.
  while (intact) {
    int32_t length = 0;
    if (!reader.Word(length)) {
      intact = false;
      break;
    }
    if (length <= 0)
      break;
    if (static_cast<std::size_t>(length) > reader.Left()) {
      intact = false;
      break;
    }
    const std::size_t begin = reader.Position();
    Reader body(bytes, begin, begin + static_cast<std::size_t>(length));
    std::unique_ptr<FilterType> filter = ReadFilter(body);
    if (!filter) {
      intact = false;
      break;
    }
    if (filter->IsDefined())
      loaded.push_back(std::move(filter));
    reader = Reader(bytes, begin + static_cast<std::size_t>(length), bytes.size());
  }
  if (!intact) {
    VelGen::ShowInfoMessage(3, 0, kDamaged);
    return false;
  }
  filters = std::move(loaded);
  return true;
}

} // namespace VelCruise

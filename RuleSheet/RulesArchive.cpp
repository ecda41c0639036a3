// The rules text archive: the rule list of a sheet as a Boost text archive.
#include "RuleSheet/RuleSheet.h"
#include <boost/archive/archive_exception.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>
#include <cctype>
#include <istream>
#include <locale>
#include <sstream>

BOOST_CLASS_VERSION(RuleSheets::Rule, 0)
BOOST_CLASS_VERSION(RuleSheets::Ink, 1)
BOOST_CLASS_VERSION(RuleSheets::Exception, 1)

namespace RuleSheets {
namespace {

// The stream of the archive being read, so that strings can be checked against what is left.
thread_local std::istream* tReadStream = nullptr;

struct ReadStreamScope {
  explicit ReadStreamScope(std::istream& stream) { tReadStream = &stream; }
  ~ReadStreamScope() { tReadStream = nullptr; }
};

boost::archive::archive_exception StreamError()
{
  return boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error);
}

// Reads a string in the text archive's form (length, one blank, the bytes), refusing a length
// longer than the text that is left instead of allocating it.
template <class Archive> void LoadString(Archive& archive, std::string& text)
{
  if (!tReadStream) {
    archive >> text;
    return;
  }
  std::size_t size = 0;
  archive >> size;
  std::istream& stream = *tReadStream;
  stream.get();
  if (!stream || static_cast<std::streamsize>(size) < 0 || static_cast<std::streamsize>(size) > stream.rdbuf()->in_avail())
    throw StreamError();
  text.resize(size);
  if (size > 0 && !stream.read(text.data(), static_cast<std::streamsize>(size)))
    throw StreamError();
}

template <class Enum, class Archive> void SaveEnum(Archive& archive, Enum value)
{
  const int32_t number = static_cast<int32_t>(value);
  archive << number;
}

template <class Enum, class Archive> void LoadEnum(Archive& archive, Enum& value)
{
  int32_t number = 0;
  archive >> number;
  value = static_cast<Enum>(number);
}

template <class Enum, class Archive> void ArchiveEnum(Archive& archive, Enum& value)
{
  if constexpr (Archive::is_saving::value)
    SaveEnum(archive, value);
  else
    LoadEnum(archive, value);
}

} // namespace

// The two lists keep the form of the library's own vector support (count, item version, the
// items), but are read item by item, so that a damaged count cannot make a huge allocation.
// They are found by argument-dependent lookup.
template <class Archive, class Item> void SerializeList(Archive& archive, std::vector<Item>& list)
{
  namespace bs = boost::serialization;
  if constexpr (Archive::is_saving::value) {
    const bs::collection_size_type count(list.size());
    archive << BOOST_SERIALIZATION_NVP(count);
    const bs::item_version_type item_version(bs::version<Item>::value);
    archive << BOOST_SERIALIZATION_NVP(item_version);
    for (const Item& item : list)
      archive << bs::make_nvp("item", item);
  } else {
    bs::collection_size_type count;
    archive >> BOOST_SERIALIZATION_NVP(count);
    bs::item_version_type item_version(0);
    if (bs::library_version_type(3) < archive.get_library_version())
      archive >> BOOST_SERIALIZATION_NVP(item_version);
    std::vector<Item> items;
    for (std::size_t i = 0; i < count; ++i) {
      Item item;
      archive >> bs::make_nvp("item", item);
      items.push_back(std::move(item));
    }
    list.swap(items);
  }
}

template <class Archive> void serialize(Archive& archive, std::vector<Rule>& list, const unsigned int)
{
  SerializeList(archive, list);
}

template <class Archive> void serialize(Archive& archive, std::vector<Exception>& list, const unsigned int)
{
  SerializeList(archive, list);
}

template <class Archive> void Ink::serialize(Archive& archive, unsigned int version)
{
  if constexpr (Archive::is_saving::value) {
    SaveEnum(archive, mType);
    const std::string name = VelSys::UTF8FromUni16String(mName);
    archive << name << mDensity << mPure;
    SaveEnum(archive, mProcessInkType);
  } else {
    LoadEnum(archive, mType);
    std::string name;
    LoadString(archive, name);
    mName = VelSys::Uni16StringFromUTF8(name);
    archive >> mDensity >> mPure;
    if (version >= 1) {
      LoadEnum(archive, mProcessInkType);
    } else if (mType == Type::ProcessInk) {
      // Before the process ink had a field of its own, its name said which one it was.
      static const struct { const char* name; ProcessInkType type; } kNames[] = {
          {"Cyan", ProcessInkType::Cyan}, {"Magenta", ProcessInkType::Magenta},
          {"Yellow", ProcessInkType::Yellow}, {"Black", ProcessInkType::Black}};
      mProcessInkType = ProcessInkType::Any;
      for (const auto& entry : kNames)
        if (name == entry.name)
          mProcessInkType = entry.type;
    }
  }
}

template <class Archive> void Exception::serialize(Archive& archive, unsigned int version)
{
  ArchiveEnum(archive, mType);
  archive & mValue;
  ArchiveEnum(archive, mDecision);
  ArchiveEnum(archive, mTruncation);
  ArchiveEnum(archive, mCaps);
  ArchiveEnum(archive, mCorners);
  // The filling mode comes before the direction mode, which later versions added.
  ArchiveEnum(archive, mPullbackFillingMode);
  if (Archive::is_saving::value || version >= 1)
    ArchiveEnum(archive, mDirectionMode);
}

template <class Archive> void Rule::serialize(Archive& archive, unsigned int)
{
  archive & mFromInk & mToInk & mExceptions;
}

void RuleSheet::SerializeRules(std::string& text) const
{
  // The stored text keeps a '.' whatever locale the program runs under.
  std::ostringstream stream;
  stream.imbue(std::locale::classic());
  boost::archive::text_oarchive archive(stream);
  archive << mRules;
  // Taken while the archive is open, before it writes its closing line end.
  text = stream.str();
  // Readers of stored lists know archive version 15; the text form of what is stored here has
  // not changed since, so the header keeps that number.
  static const std::string kHeader = "22 serialization::archive ";
  if (text.compare(0, kHeader.size(), kHeader) == 0) {
    const std::size_t end = text.find(' ', kHeader.size());
    if (end != std::string::npos)
      text.replace(kHeader.size(), end - kHeader.size(), "15");
  }
}

namespace {

// The archive opens with the length of its signature and the signature, which the library
// reads as a string of that length before any of our checks: a damaged length would make it
// allocate whatever the text claims. Every archive has the 22 characters of
// "serialization::archive" there.
bool HasArchiveSignatureLength(const std::string& text)
{
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  unsigned length = 0;
  const std::size_t digits = i;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9' && length <= 22; ++i)
    length = length * 10 + static_cast<unsigned>(text[i] - '0');
  return i > digits && length == 22;
}

} // namespace

bool RuleSheet::DeserializeRules(const std::string& text)
{
  if (!HasArchiveSignatureLength(text))
    return false;
  std::istringstream stream(text);
  stream.imbue(std::locale::classic());
  RuleList rules;
  try {
    ReadStreamScope scope(stream);
    boost::archive::text_iarchive archive(stream);
    archive >> rules;
  } catch (const boost::archive::archive_exception&) {
    return false;
  }
  mRules.swap(rules);
  return true;
}

} // namespace RuleSheets

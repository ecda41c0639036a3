/*
 * Carries data between the toolkit's data objects and Qt's QMimeData, through a shared list of
 * convertors. WriteMimeData asks the convertors which flavours suit a format, ReadMimeData asks
 * which toolkit type suits a flavour, and both then check and convert the bytes. Text changes
 * encoding on the way, file lists are rebuilt on reading, and custom types keep their name and
 * bytes. Neither function installs convertors, so with an empty list both carry nothing over;
 * InstallStandardConvertors has to run first. The list order matters when several convertors serve
 * one type.
 */
#include "VelUI/Qt/VelUIMimeConvertorQt.h"
#include "VelUI/Core/VelUIDataObject.h"
#include "VelUI/Core/VelUIMimeData.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FileSpecURL.h"
#include <QByteArray>
#include <QMimeData>
#include <QUrl>
#include <algorithm>
#include <cstring>

namespace VelUI {

VelUIMimeConvertorQt::~VelUIMimeConvertorQt() = default;

namespace {

const QString kTextFlavour = QStringLiteral("text/plain");
const QString kUriListFlavour = QStringLiteral("text/uri-list");

// "text/plain", alone or with the UTF-8 character set.
bool IsUtf8TextFlavour(const QString& flavour)
{
  // Spacing and case do not matter: "Text/Plain; Charset=UTF-8" becomes "text/plain;charset=utf-8"
  // and matches. Another character set fails the comparison, so its bytes are not decoded as
  // UTF-8.
  const QString normalised = flavour.simplified().remove(QLatin1Char(' ')).toLower();
  return normalised == QLatin1String("text/plain") || normalised == QLatin1String("text/plain;charset=utf-8");
}

QByteArray ToByteArray(const MimeBytes& bytes)
{
  // The explicit length keeps zero bytes inside the data, which UTF-16 text is full of.
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

MimeBytes ToBytes(const QByteArray& bytes)
{
  return MimeBytes(reinterpret_cast<const unsigned char*>(bytes.constData()),
                   reinterpret_cast<const unsigned char*>(bytes.constData()) + bytes.size());
}

// The valid URLs of the toolkit's list: one per line.
int CountValidUrls(const MimeBytes& bytes)
{
  int count = 0;
  const std::string text(bytes.begin(), bytes.end());
  std::size_t start = 0;
  // An empty line is skipped by the end > start test. Without a final line break, end becomes the
  // text size and start moves one past it, which ends the loop. "a\n\nb" therefore tests "a" and
  // "b".
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    if (end > start && VelSys::FileSpecURL(text.substr(start, end - start)).IsValid())
      ++count;
    start = end + 1;
  }
  return count;
}

// The bytes the data object holds for the type; none when it holds none.
MimeBytes BytesOf(const VelUIDataObject& data, const std::string& type)
{
  // A missing type and a type with no bytes give the same empty result; callers that must tell
  // them apart check HasFormat first.
  const VelUIMimeData* mime = data.GetMimeData(type);
  return mime ? mime->GetData() : MimeBytes();
}

} // namespace

// Text ------------------------------------------------------------------------------------------

bool VelUIStringMimeConvertorQt::CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const
{
  return data.HasFormat(kMimeTypeUnicodeText) && IsUtf8TextFlavour(flavour);
}

void VelUIStringMimeConvertorQt::ConvertFromMime(const QString& flavour, const VelUIDataObject& data,
                                                 MimeBytes& out) const
{
  if (!CanConvertFromMime(flavour, data))
    return;
  const MimeBytes units = BytesOf(data, kMimeTypeUnicodeText);
  // 16-bit units in the machine's order; an odd last byte is no character.
  QString text(static_cast<qsizetype>(units.size() / 2), Qt::Uninitialized);
  // Rounds down to whole units: 5 bytes give a string of 2 units and 4 copied bytes. Copying bytes
  // also avoids reading the buffer through a 16-bit pointer it may not be aligned for.
  std::memcpy(text.data(), units.data(), (units.size() / 2) * 2);
  out = ToBytes(text.toUtf8());
}

bool VelUIStringMimeConvertorQt::CanConvertToMime(const std::string& mimeType, const QString& flavour) const
{
  return mimeType == kMimeTypeUnicodeText && IsUtf8TextFlavour(flavour);
}

void VelUIStringMimeConvertorQt::ConvertToMime(const std::string& mimeType, const MimeBytes& in, const QString& flavour,
                                               MimeBytes& out) const
{
  if (!CanConvertToMime(mimeType, flavour))
    return;
  const QString text = QString::fromUtf8(ToByteArray(in));
  const auto* units = reinterpret_cast<const unsigned char*>(text.utf16());
  // size() counts 16-bit units, hence the factor 2, and the terminating zero is left out. The two
  // UTF-8 bytes of "é" become one unit, so two bytes in the machine's order.
  out.assign(units, units + text.size() * 2);
}

QStringList VelUIStringMimeConvertorQt::FlavorsForMime(const std::string& mimeType) const
{
  // Offers the plain name alone, though the variant with a character set is accepted when asked
  // for or read.
  return mimeType == kMimeTypeUnicodeText ? QStringList{kTextFlavour} : QStringList{};
}

std::string VelUIStringMimeConvertorQt::MimeForFlavor(const QString& flavour) const
{
  return IsUtf8TextFlavour(flavour) ? kMimeTypeUnicodeText : std::string();
}

// Files -----------------------------------------------------------------------------------------

bool VelUIFileSpecMimeConvertorQt::CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const
{
  return data.HasFormat(kMimeTypeUriList) && flavour == kUriListFlavour;
}

void VelUIFileSpecMimeConvertorQt::ConvertFromMime(const QString& flavour, const VelUIDataObject& data,
                                                   MimeBytes& out) const
{
  if (!CanConvertFromMime(flavour, data))
    return;
  MimeBytes bytes = BytesOf(data, kMimeTypeUriList);
  // One valid line is enough for the whole list to go out unchanged. With none, out keeps what it
  // held.
  if (CountValidUrls(bytes) > 0)
    out = std::move(bytes);
}

bool VelUIFileSpecMimeConvertorQt::CanConvertToMime(const std::string& mimeType, const QString& flavour) const
{
  return mimeType == kMimeTypeUriList && flavour == kUriListFlavour;
}

// Appends to out rather than replacing it, so the caller passes an empty buffer. Entries that
// cannot be turned into a valid URL are dropped, and line breaks stand between entries, with none
// at the end.
void VelUIFileSpecMimeConvertorQt::ConvertToMime(const std::string& mimeType, const MimeBytes& in,
                                                 const QString& flavour, MimeBytes& out) const
{
  if (!CanConvertToMime(mimeType, flavour))
    return;
  const QList<QByteArray> lines = ToByteArray(in).split('\n');
  for (QByteArray line : lines) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith('#'))
      continue;
    const QUrl url = QUrl::fromEncoded(line);
    std::string text;
    // A local file goes through its decoded path, so that the toolkit builds the URL in its own
    // form; other URLs are parsed as they were written.
    if (url.isLocalFile()) {
      VelSys::FileSpecURL fileUrl;
      if (fileUrl.ConvertFromFileSpec(VelSys::FileSpec::FromPath(url.toLocalFile().toStdString())))
        text = fileUrl.GetFullPath();
    } else {
      VelSys::FileSpecURL other(line.toStdString());
      if (other.IsValid())
        text = other.GetFullPath();
    }
    if (text.empty())
      continue;
    if (!out.empty())
      out.push_back('\n');
    out.insert(out.end(), text.begin(), text.end());
  }
}

QStringList VelUIFileSpecMimeConvertorQt::FlavorsForMime(const std::string& mimeType) const
{
  return mimeType == kMimeTypeUriList ? QStringList{kUriListFlavour} : QStringList{};
}

std::string VelUIFileSpecMimeConvertorQt::MimeForFlavor(const QString& flavour) const
{
  return flavour == kUriListFlavour ? kMimeTypeUriList : std::string();
}

// Custom types ----------------------------------------------------------------------------------

void VelUICustomMimeConvertorQt::Synchronize() const
{
  // Catches up with the types registered since the last call: mSynchronized is the index of the
  // first one not yet seen. With 3 registered and 1 seen, entries 1 and 2 are visited. This relies
  // on the registered list growing at its end; an entry inserted earlier would be missed.
  const std::vector<std::string>& registered = GetMimeTypes();
  for (; mSynchronized < registered.size(); ++mSynchronized) {
    const std::string& type = registered[mSynchronized];
    if (std::find(mTypes.begin(), mTypes.end(), type) == mTypes.end())
      mTypes.push_back(type);
  }
}

void VelUICustomMimeConvertorQt::RegisterMimeType(const std::string& mimeType)
{
  // Adds the type to this convertor, not to the toolkit's list. Synchronizing first and then
  // searching keeps mTypes free of duplicates.
  Synchronize();
  if (!mimeType.empty() && std::find(mTypes.begin(), mTypes.end(), mimeType) == mTypes.end())
    mTypes.push_back(mimeType);
}

bool VelUICustomMimeConvertorQt::IsRegistered(const std::string& mimeType) const
{
  Synchronize();
  return std::find(mTypes.begin(), mTypes.end(), mimeType) != mTypes.end();
}

bool VelUICustomMimeConvertorQt::CanConvertFromMime(const QString& flavour, const VelUIDataObject& data) const
{
  const std::string type = MimeForFlavor(flavour);
  return !type.empty() && data.HasFormat(type);
}

void VelUICustomMimeConvertorQt::ConvertFromMime(const QString& flavour, const VelUIDataObject& data,
                                                 MimeBytes& out) const
{
  if (CanConvertFromMime(flavour, data))
    out = BytesOf(data, MimeForFlavor(flavour));
}

bool VelUICustomMimeConvertorQt::CanConvertToMime(const std::string& mimeType, const QString& flavour) const
{
  // A custom flavour is the type's own name, compared exactly, with case.
  return IsRegistered(mimeType) && flavour == QString::fromStdString(mimeType);
}

void VelUICustomMimeConvertorQt::ConvertToMime(const std::string& mimeType, const MimeBytes& in, const QString& flavour,
                                               MimeBytes& out) const
{
  if (CanConvertToMime(mimeType, flavour))
    out = in;
}

QStringList VelUICustomMimeConvertorQt::FlavorsForMime(const std::string& mimeType) const
{
  return IsRegistered(mimeType) ? QStringList{QString::fromStdString(mimeType)} : QStringList{};
}

std::string VelUICustomMimeConvertorQt::MimeForFlavor(const QString& flavour) const
{
  // Every lookup synchronizes first, so a type registered after the convertor was made is still
  // found.
  Synchronize();
  const std::string text = flavour.toStdString();
  return std::find(mTypes.begin(), mTypes.end(), text) != mTypes.end() ? text : std::string();
}

// Manager ---------------------------------------------------------------------------------------

VelUIMimeConvertorManagerQt& VelUIMimeConvertorManagerQt::Instance()
{
  static VelUIMimeConvertorManagerQt manager;
  return manager;
}

void VelUIMimeConvertorManagerQt::AddConvertor(std::unique_ptr<VelUIMimeConvertorQt> convertor)
{
  if (convertor)
    mConvertors.push_back(std::move(convertor));
}

void VelUIMimeConvertorManagerQt::InstallStandardConvertors()
{
  // The flag makes repeated calls harmless; a second set would convert everything twice in
  // WriteMimeData.
  if (mStandardInstalled)
    return;
  mStandardInstalled = true;
  AddConvertor(std::make_unique<VelUIStringMimeConvertorQt>());
  AddConvertor(std::make_unique<VelUIFileSpecMimeConvertorQt>());
  AddConvertor(std::make_unique<VelUICustomMimeConvertorQt>());
}

VelUICustomMimeConvertorQt* VelUIMimeConvertorManagerQt::GetCustomConvertor() const
{
  // Finds the first custom convertor, null before one is added. The manager keeps ownership of the
  // result.
  for (const auto& convertor : mConvertors) {
    if (auto* custom = dynamic_cast<VelUICustomMimeConvertorQt*>(convertor.get()))
      return custom;
  }
  return nullptr;
}

void WriteMimeData(const VelUIDataObject& data, QMimeData& out)
{
  for (unsigned long i = 0; i < data.GetNumberOfFormats(); ++i) {
    const std::string type = data.GetFormat(i);
    for (const auto& convertor : VelUIMimeConvertorManagerQt::Instance().GetConvertors()) {
      for (const QString& flavour : convertor->FlavorsForMime(type)) {
        if (!convertor->CanConvertFromMime(flavour, data))
          continue;
        MimeBytes bytes;
        convertor->ConvertFromMime(flavour, data, bytes);
        // When two conversions give the same flavour, a later one with bytes replaces the earlier,
        // while an empty one is stored just when the flavour is still absent.
        if (!bytes.empty() || !out.hasFormat(flavour))
          out.setData(flavour, ToByteArray(bytes));
      }
    }
  }
}

std::unique_ptr<VelUIDataObject> ReadMimeData(const QMimeData& in)
{
  auto result = std::make_unique<VelUIDataObject>();
  for (const QString& flavour : in.formats()) {
    for (const auto& convertor : VelUIMimeConvertorManagerQt::Instance().GetConvertors()) {
      const std::string type = convertor->MimeForFlavor(flavour);
      // The first flavour to supply a type wins. If "text/plain" and "text/plain;charset=utf-8"
      // are both present, the second finds the Unicode text already there and is skipped.
      if (type.empty() || result->HasFormat(type) || !convertor->CanConvertToMime(type, flavour))
        continue;
      MimeBytes bytes;
      convertor->ConvertToMime(type, ToBytes(in.data(flavour)), flavour, bytes);
      // The entry is added even when the conversion gave no bytes, so the type then counts as
      // present and later flavours do not fill it.
      result->AddMimeData(new VelUIPersistentMimeData(bytes, type));
    }
  }
  return result;
}

} // namespace VelUI

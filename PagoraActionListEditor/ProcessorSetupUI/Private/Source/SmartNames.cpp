#include "ProcessorSetupUI/Private/Source/SmartNames.h"

#include "CFS/Server/CFS_TProxy.h"
#include "PanelKitLib/HalixServerManager.h"
#include "Private/Source/ServerControl.h"

#include "QMTypes/QM_TIterator.h"
#include "QMTypes/QM_TString.h"
#include "QMTypes/QM_TTree.h"
#include "VelSys/Localization.h"

#include <boost/iostreams/device/back_inserter.hpp>
#include <boost/iostreams/filter/aggregate.hpp>
#include <boost/iostreams/filtering_stream.hpp>

#include <cwchar>
#include <functional>
#include <utility>

SmartNamesDB gSmartNamesDB;

namespace {

using Translator = std::function<std::wstring(const std::wstring&)>;

// Collects all text written to it and replaces its tokens when it is closed.
class DictionaryFilter : public boost::iostreams::aggregate_filter<wchar_t> {
public:
  DictionaryFilter(Translator translator, wchar_t inOpen, wchar_t inClose, wchar_t outOpen,
                   wchar_t outClose)
      : mTranslator(std::move(translator)), mInOpen(inOpen), mInClose(inClose),
        mOutOpen(outOpen), mOutClose(outClose)
  {
  }

private:
  void do_filter(const vector_type& source, vector_type& destination) override
  {
    destination.reserve(source.size());
    bool inToken = false;
    std::size_t tokenStart = 0;   // the opening delimiter of the pending token
    for (std::size_t i = 0; i < source.size(); ++i) {
      const wchar_t c = source[i];
      if (c == mInOpen) {
        // Tokens do not nest: an earlier opening delimiter was plain text.
        if (inToken)
          destination.insert(destination.end(), source.begin() + tokenStart, source.begin() + i);
        inToken = true;
        tokenStart = i;
      } else if (c == mInClose && inToken) {
        const std::wstring token(source.begin() + tokenStart + 1, source.begin() + i);
        const std::wstring translation = mTranslator(token);
        if (translation.empty()) {
          destination.insert(destination.end(), source.begin() + tokenStart, source.begin() + i + 1);
        } else {
          destination.push_back(mOutOpen);
          destination.insert(destination.end(), translation.begin(), translation.end());
          destination.push_back(mOutClose);
        }
        inToken = false;
      } else if (!inToken) {
        destination.push_back(c);
      }
    }
    if (inToken)
      destination.insert(destination.end(), source.begin() + tokenStart, source.end());
  }

  Translator mTranslator;
  wchar_t mInOpen;
  wchar_t mInClose;
  wchar_t mOutOpen;
  wchar_t mOutClose;
};

// 16-bit units to one wide character per code point; an unpaired surrogate is kept as it is.
std::wstring Widen(const Uni16String& text)
{
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      wide.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00)));
      ++i;
    } else {
      wide.push_back(static_cast<wchar_t>(unit));
    }
  }
  return wide;
}

Uni16String Narrow(const std::wstring& wide)
{
  Uni16String text;
  text.reserve(wide.size());
  for (const wchar_t c : wide) {
    const auto codePoint = static_cast<char32_t>(c);
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
      text.push_back(static_cast<Uni16Char>(0xD800 + ((codePoint - 0x10000) >> 10)));
      text.push_back(static_cast<Uni16Char>(0xDC00 + ((codePoint - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<Uni16Char>(codePoint > 0x10FFFF ? 0xFFFD : codePoint));
    }
  }
  return text;
}

std::wstring WidenUTF8(const std::string& utf8)
{
  return Widen(VelSys::Uni16StringFromUTF8(utf8));
}

Uni16String Convert(const Uni16String& text, Translator translator, wchar_t inOpen,
                    wchar_t inClose, wchar_t outOpen, wchar_t outClose)
{
  if (text.empty())
    return text;
  try {
    std::wstring input = Widen(text);
    input.resize(std::wcslen(input.c_str()));   // up to the first NUL
    std::wstring output;
    output.reserve(input.size());
    boost::iostreams::filtering_wostream stream;
    stream.push(DictionaryFilter(std::move(translator), inOpen, inClose, outOpen, outClose));
    stream.push(boost::iostreams::back_inserter(output));
    stream.write(input.data(), static_cast<std::streamsize>(input.size()));
    // Closing the chain runs the filter over the whole text into the output.
    stream.reset();
    return Narrow(output);
  } catch (...) {
    return text;
  }
}

bool IsTrimmed(wchar_t c)
{
  return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

} // namespace

SmartNamesDB::SmartNamesDB() = default;
SmartNamesDB::~SmartNamesDB() = default;

Uni16String SmartNamesDB::ConvertFromInternalRepresentation(const Uni16String& text) const
{
  return Convert(text, [this](const std::wstring& token) { return TranslateFromInternal(token); },
                 L'<', L'>', L'[', L']');
}

Uni16String SmartNamesDB::ConvertToInternalRepresentation(const Uni16String& text) const
{
  return Convert(text, [this](const std::wstring& token) { return TranslateToInternal(token); },
                 L'[', L']', L'<', L'>');
}

std::wstring SmartNamesDB::TranslateFromInternal(const std::wstring& token) const
{
  // The token is the key and "/", possibly with attributes after a blank.
  const std::size_t blank = token.find(L' ');
  std::wstring name;
  if (blank != std::wstring::npos)
    name = token.substr(0, blank);
  else if (!token.empty())
    name = token.substr(0, token.size() - 1);
  std::size_t first = 0;
  std::size_t last = name.size();
  while (first < last && IsTrimmed(name[first]))
    ++first;
  while (last > first && IsTrimmed(name[last - 1]))
    --last;
  const auto found = mDisplayNamesByKey.find(name.substr(first, last - first));
  return found == mDisplayNamesByKey.end() ? std::wstring() : found->second;
}

std::wstring SmartNamesDB::TranslateToInternal(const std::wstring& token) const
{
  const auto found = mKeysByDisplayName.find(token);
  return found == mKeysByDisplayName.end() ? std::wstring() : found->second + L"/";
}

void SmartNamesDB::AddSmartName(const std::string& key, const std::string& category)
{
  mNames.push_back(SmartNameKey{key, category});
}

void SmartNamesDB::BuildDictionaries()
{
  for (const SmartNameKey& name : mNames) {
    const std::string lookUpKey = "TEMPLATES/" + name.key;
    const Uni16String text = VelSys::Localization::GetString(lookUpKey, "SmartNames", std::string());
    // A key that the table lacks comes back as itself.
    const std::wstring key = WidenUTF8(name.key);
    const std::wstring displayed =
        text == VelSys::Uni16StringFromUTF8(lookUpKey) ? key : Widen(text);
    mDisplayNamesByKey[key] = displayed;
    mKeysByDisplayName[displayed] = key;
  }
}

void AddTemplateNames(CFS_TProxy& proxy, const std::string& path)
{
  try {
    const QM_TAny answer = proxy.Get(QM_TString(path), false);
    const QM_TTree& tree = QM_DYNAMIC_CAST(QM_TTree, answer);
    QM_TConstIterator member(tree);
    while (member.Next()) {
      const QM_TTree& entry = QM_DYNAMIC_CAST(QM_TTree, member.Value());
      const QM_TAny* visibility = entry.Find(QM_TString("Visibility"));
      if (visibility != nullptr && visibility->AsString().str() == "0")
        continue;
      const QM_TAny* category = entry.Find(QM_TString("Category"));
      if (category != nullptr)
        gSmartNamesDB.AddSmartName(member.Key().str(), category->AsString().str());
    }
  } catch (...) {
  }
}

namespace {
std::string gSmartNamesServer; // the server the names were read from
}

bool SmartNamesUpdate()
{
  const std::string server = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  try {
    CFS_TProxy proxy(server.c_str());
    std::string path = "/Resources/" + proxy.GetServerTreeName().str() + "/TemplateNames";
    gSmartNamesDB.ClearSmartNames();
    {
      const QM_TAny answer = proxy.Get(QM_TString(path), false);
      const QM_TTree& resources = QM_DYNAMIC_CAST(QM_TTree, answer);
      QM_TConstIterator member(resources);
      while (member.Next())
        AddTemplateNames(proxy, "Resources/" + member.Value().AsString().str());
    }
    path = "/Resources/" + proxy.GetServerTreeName().str() + "/TaskTemplateNames";
    {
      const QM_TAny answer = proxy.Get(QM_TString(path), false);
      const QM_TTree& tasks = QM_DYNAMIC_CAST(QM_TTree, answer);
      if (const QM_TAny* resource = tasks.Find(QM_TString("PAGORAPROCESSORTASK")))
        AddTemplateNames(proxy, "Resources/" + resource->AsString().str());
    }
    gSmartNamesDB.BuildDictionaries();
    gSmartNamesServer = server;
    return true;
  } catch (...) {
    // Another server's names are not offered for this one; the maps keep showing stored texts.
    // While no server answers, the windows work with none: the one the preferences name keeps
    // its names through the outage.
    const std::string named = server.empty() ? ServerControl::Instance()->GetServer() : server;
    if (named != gSmartNamesServer) {
      gSmartNamesDB.ClearSmartNames();
      gSmartNamesServer = named;
    }
    return false;
  }
}

void SmartNamesInit()
{
  static bool sInitDone = false;
  if (!sInitDone)
    sInitDone = SmartNamesUpdate();
}

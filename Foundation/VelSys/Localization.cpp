#include "VelSys/Localization.h"

#include "VelSys/Packages.h"
#include "VelSys/RegularFile.h"

#include <atomic>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>
#include <unordered_map>

namespace VelSys {

namespace {

constexpr const char* kDefaultTable = "Localizable";
constexpr const char* kStringsFolder = "Strings";
constexpr const char* kLocalizedFolder = "Localized";
// A string table is a few hundred kilobytes at most.
constexpr std::size_t kMaxTableSize = std::size_t(16) << 20;

// Texts as they stand in the file (blanks trimmed, quotes taken off): a table of a few hundred
// entries is read for the one or two a window asks, so each text is unescaped when asked for.
using Table = std::unordered_map<std::string, std::string>;

// The tables a look-up reads in turn, for a table name, the resource folder and the user's
// languages they were found for; null where a file is missing.
struct TableChain {
  std::string folder;
  std::vector<std::string> languages;
  std::vector<std::shared_ptr<const Table>> tables;
};

struct TableCache {
  std::mutex mutex;
  // By file path; null for a file that is missing or unreadable.
  std::map<std::string, std::shared_ptr<const Table>> tables;
  // By table name: a window asks hundreds of texts of the same table.
  std::map<std::string, TableChain, std::less<>> chains;
};

TableCache& Cache()
{
  static TableCache* cache = new TableCache; // look-ups may come from static destructors
  return *cache;
}

std::string_view Trim(std::string_view text)
{
  const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin]))
    ++begin;
  // A blank after a backslash belongs to the text.
  while (end > begin && isBlank(text[end - 1]) && !(end - 1 > begin && text[end - 2] == '\\'))
    --end;
  return text.substr(begin, end - begin);
}

// Resolves the escapes \n \r \t \\ \= \" \# and \uXXXX; other backslashes stay as they are.
Uni16String Unescape(std::string_view text)
{
  Uni16String out;
  std::string run; // literal UTF-8 not yet converted
  const auto flush = [&] {
    out += Uni16StringFromUTF8(run);
    run.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 >= text.size()) {
      run += text[i];
      continue;
    }
    const char next = text[i + 1];
    switch (next) {
    case 'n': run += '\n'; ++i; continue;
    case 'r': run += '\r'; ++i; continue;
    case 't': run += '\t'; ++i; continue;
    case '\\': case '=': case '"': case '#': case ' ': run += next; ++i; continue;
    case 'u': {
      unsigned value = 0;
      if (i + 6 <= text.size()) {
        auto result = std::from_chars(text.data() + i + 2, text.data() + i + 6, value, 16);
        if (result.ec == std::errc() && result.ptr == text.data() + i + 6) {
          flush();
          out += static_cast<Uni16Char>(value);
          i += 5;
          continue;
        }
      }
      break;
    }
    default:
      break;
    }
    run += text[i];
  }
  flush();
  return out;
}

// A key is looked up as the UTF-8 of its unescaped text; plain ASCII is that already.
std::string KeyOf(std::string_view key)
{
  for (const char c : key) {
    if (c == '\\' || static_cast<unsigned char>(c) >= 0x80)
      return UTF8FromUni16String(Unescape(key));
  }
  return std::string(key);
}

// The first '=' that no backslash escapes, or npos.
std::size_t FindSeparator(std::string_view line)
{
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\')
      ++i;
    else if (line[i] == '=')
      return i;
  }
  return std::string_view::npos;
}

std::shared_ptr<const Table> ParseTable(const std::string& content)
{
  auto table = std::make_shared<Table>();
  const std::string_view all(content);
  std::size_t pos = all.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  while (pos < all.size()) {
    std::size_t end = all.find('\n', pos);
    if (end == std::string_view::npos)
      end = all.size();
    std::string_view line = all.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == '#')
      continue;
    const std::size_t separator = FindSeparator(trimmed);
    if (separator == std::string_view::npos)
      continue; // not an entry: skipped, the rest of the table stays usable
    const std::string_view key = Trim(trimmed.substr(0, separator));
    std::string_view text = Trim(trimmed.substr(separator + 1));
    // Quotes keep blanks at either end.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"' && text[text.size() - 2] != '\\')
      text = text.substr(1, text.size() - 2);
    if (!key.empty())
      (*table)[KeyOf(key)] = std::string(text); // a later entry wins
  }
  return table;
}

std::shared_ptr<const Table> LoadTable(const std::string& path)
{
  TableCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    auto found = cache.tables.find(path);
    if (found != cache.tables.end())
      return found->second;
  }
  std::shared_ptr<const Table> table;
  std::string content;
  if (ReadRegularFile(path, kMaxTableSize, content)) {
    try {
      table = ParseTable(content);
    } catch (const std::bad_alloc&) {
    }
  }
  std::lock_guard lock(cache.mutex);
  // Another thread may have read it meanwhile; the first stays.
  return cache.tables.emplace(path, table).first->second;
}

} // namespace

namespace {

// The user's languages' tables, most preferred first, then the base table.
std::vector<std::shared_ptr<const Table>> TablesOf(const std::string& tableName, const std::string& folder,
                                                   std::vector<std::string>&& languages)
{
  TableCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    auto found = cache.chains.find(tableName);
    if (found != cache.chains.end() && found->second.folder == folder && found->second.languages == languages)
      return found->second.tables;
  }
  TableChain chain{folder, std::move(languages), {}};
  if (Packages::IsSafeResourceName(tableName) && tableName.find('/') == std::string::npos) {
    const std::string strings = folder + '/' + kStringsFolder + '/';
    const std::string fileName = tableName + ".strings";
    for (const std::string& language : chain.languages)
      chain.tables.push_back(LoadTable(strings + language + '/' + fileName));
    chain.tables.push_back(LoadTable(strings + fileName));
  }
  std::vector<std::shared_ptr<const Table>> tables = chain.tables;
  std::lock_guard lock(cache.mutex);
  cache.chains.insert_or_assign(tableName, std::move(chain));
  return tables;
}

} // namespace

Uni16String Localization::GetString(const std::string& key, const std::string& table, const std::string& defaultText)
{
  const FileSpec resources = Packages::GetInstance().GetResourceFolder();
  if (resources.IsValid()) {
    for (const auto& loaded :
         TablesOf(table.empty() ? kDefaultTable : table, resources.GetPath(), LocalizationSupport::GetUserLanguagesVector())) {
      if (!loaded)
        continue;
      auto found = loaded->find(key);
      if (found != loaded->end())
        return Unescape(found->second);
    }
  }
  return Uni16StringFromUTF8(defaultText.empty() ? key : defaultText);
}

FileSpec Localization::GetFileSpec(const std::string& name, const std::string& table)
{
  if (!Packages::IsSafeResourceName(name))
    return FileSpec();
  std::vector<std::string> candidates;
  for (const std::string& language : LocalizationSupport::GetUserLanguagesVector())
    candidates.push_back(std::string(kLocalizedFolder) + '/' + language + '/' + name);
  if (!table.empty() && Packages::IsSafeResourceName(table))
    candidates.push_back(table + '/' + name);
  candidates.push_back(name);
  const Packages& packages = Packages::GetInstance();
  for (const std::string& candidate : candidates) {
    FileSpec spec = packages.GetResource(candidate);
    if (spec.IsValid())
      return spec;
  }
  return FileSpec();
}

namespace {
std::atomic<unsigned long> gTablesGeneration{0};
} // namespace

void Localization::ReloadTables()
{
  TableCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.tables.clear();
  cache.chains.clear();
  gTablesGeneration.fetch_add(1);
}

unsigned long Localization::GetTablesGeneration()
{
  return gTablesGeneration.load();
}

std::vector<std::string> LocalizationSupport::GetUserLanguagesVector()
{
  std::vector<std::string> languages;
  const auto add = [&](const std::string& locale) {
    std::string code;
    for (char c : locale) {
      if (c == '_' || c == '.' || c == '@' || c == '-')
        break;
      code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.empty() || code == "c" || code == "posix")
      code = "en";
    for (const std::string& known : languages) {
      if (known == code)
        return;
    }
    languages.push_back(code);
  };
  const auto variable = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };

  std::string locale = variable("LC_ALL");
  if (locale.empty())
    locale = variable("LC_MESSAGES");
  if (locale.empty())
    locale = variable("LANG");
  // As with gettext, LANGUAGE counts only when a locale other than C is set.
  const std::string list = variable("LANGUAGE");
  if (!list.empty() && !locale.empty() && locale != "C" && locale != "POSIX") {
    std::size_t start = 0;
    for (;;) {
      const std::size_t colon = list.find(':', start);
      const std::string entry = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (!entry.empty())
        add(entry);
      if (colon == std::string::npos)
        break;
      start = colon + 1;
    }
  }
  if (!locale.empty())
    add(locale);
  if (languages.empty())
    languages.push_back("en");
  return languages;
}

} // namespace VelSys

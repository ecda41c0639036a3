/*
 * Keeps the user's settings as a tree of groups with typed values, and loads and saves that tree
 * as a text file. The groups of one tree share a record with a modified flag and a change handler,
 * so a change in any group is known to the whole. PreferencesFile turns a tree into text and back;
 * the Preferences functions choose where the settings live, load them at the first request and
 * write them when they changed. A handler has to be chosen first, or GetUserPreferencesDict
 * answers a tree that is not written anywhere.
 */
#include "VelSys/Preferences.h"
#include "VelSys/RegularFile.h"

#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpecURL.h"

#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VelSys {

// ---------------------------------------------------------------------------------------------
// Groups

struct PreferencesGroup::Tree {
  bool modified = false;
  std::function<void()> changed; // the user settings' change handler
};

PreferencesGroup::PreferencesGroup(std::shared_ptr<Tree> tree) : mTree(std::move(tree)) {}

PreferencesGroup::~PreferencesGroup() = default;

PreferencesGroupRef PreferencesGroup::Create()
{
  return PreferencesGroupRef(new PreferencesGroup(std::make_shared<Tree>()));
}

PreferencesGroupRef PreferencesGroup::MakeChild()
{
  // Shares the parent's record, so a change in the child marks the whole tree. A child that was
  // removed but is still held goes on marking it.
  return PreferencesGroupRef(new PreferencesGroup(mTree));
}

void PreferencesGroup::Touch()
{
  // Set before the handler runs, so that a handler that saves at once does not find the tree
  // unmarked.
  mTree->modified = true;
  if (mTree->changed)
    mTree->changed();
}

bool PreferencesGroup::IsModified() const
{
  return mTree->modified;
}

PreferencesGroupRef PreferencesGroup::GetSubGroup(const std::string& name) const
{
  auto found = mNamed.find(name);
  return found == mNamed.end() ? nullptr : found->second;
}

PreferencesGroupRef PreferencesGroup::AddSubGroup(const std::string& name)
{
  // The look-up makes an empty slot for a new name, filled below; an existing group is answered as
  // it is and does not count as a change.
  auto& group = mNamed[name];
  if (!group) {
    group = MakeChild();
    Touch();
  }
  return group;
}

bool PreferencesGroup::RemoveSubGroup(const std::string& name)
{
  if (mNamed.erase(name) == 0)
    return false;
  Touch();
  return true;
}

bool PreferencesGroup::HasSubGroup(const std::string& name) const
{
  return mNamed.count(name) != 0;
}

PreferencesGroupRef PreferencesGroup::GetSubGroup(int number) const
{
  auto found = mNumbered.find(number);
  return found == mNumbered.end() ? nullptr : found->second;
}

PreferencesGroupRef PreferencesGroup::AddSubGroup(int number)
{
  // Works as for names. Numbers and names are kept apart, so group 1 and group "1" are two groups.
  auto& group = mNumbered[number];
  if (!group) {
    group = MakeChild();
    Touch();
  }
  return group;
}

bool PreferencesGroup::RemoveSubGroup(int number)
{
  if (mNumbered.erase(number) == 0)
    return false;
  Touch();
  return true;
}

bool PreferencesGroup::HasSubGroup(int number) const
{
  return mNumbered.count(number) != 0;
}

std::vector<std::string> PreferencesGroup::GetSubGroupNames() const
{
  std::vector<std::string> names;
  for (const auto& entry : mNamed)
    names.push_back(entry.first);
  return names;
}

std::vector<int> PreferencesGroup::GetSubGroupNumbers() const
{
  std::vector<int> numbers;
  for (const auto& entry : mNumbered)
    numbers.push_back(entry.first);
  return numbers;
}

int PreferencesGroup::GetValueType(const std::string& key) const
{
  const Value* value = Find(key);
  return value ? value->type : kPrefNone;
}

bool PreferencesGroup::RemoveValue(const std::string& key)
{
  if (mValues.erase(key) == 0)
    return false;
  Touch();
  return true;
}

std::vector<std::string> PreferencesGroup::GetKeys() const
{
  std::vector<std::string> keys;
  for (const auto& entry : mValues)
    keys.push_back(entry.first);
  return keys;
}

void PreferencesGroup::Clear()
{
  if (mValues.empty() && mNamed.empty() && mNumbered.empty())
    return;
  mValues.clear();
  mNamed.clear();
  mNumbered.clear();
  Touch();
}

const PreferencesGroup::Value* PreferencesGroup::Find(const std::string& key) const
{
  auto found = mValues.find(key);
  return found == mValues.end() ? nullptr : &found->second;
}

// Starts the entry afresh and leaves the payload to the caller. Touch runs before that payload is
// there, so this suits the parser, which fills a tree that has no change handler yet; Store fills
// the value first and marks the tree afterwards.
PreferencesGroup::Value& PreferencesGroup::Put(const std::string& key, int type)
{
  Value& value = mValues[key];
  value = Value();
  value.type = type;
  Touch();
  return value;
}

// Builds the whole value aside, so that no field of an earlier type is left behind, and replaces
// the entry only when something differs. The setters below differ just in the type and in the
// field that `fill` sets.
template <class Fill>
void PreferencesGroup::Store(const std::string& key, int type, Fill fill)
{
  Value value;
  value.type = type;
  fill(value);
  // The same value again changes nothing, so that nothing is written for it.
  const auto found = mValues.find(key);
  // The doubles are compared by their bits: a NaN equals itself, so setting it again is no change,
  // while 0.0 and -0.0 count as different.
  if (found != mValues.end() && found->second.type == value.type && found->second.integer == value.integer &&
      std::bit_cast<uint64_t>(found->second.real) == std::bit_cast<uint64_t>(value.real) &&
      found->second.bytes == value.bytes && found->second.text == value.text)
    return;
  mValues[key] = std::move(value);
  Touch();
}

void PreferencesGroup::SetInteger(const std::string& key, int32_t value)
{
  Store(key, kPrefInteger, [&](Value& stored) { stored.integer = value; });
}

int32_t PreferencesGroup::GetInteger(const std::string& key, int32_t defaultValue) const
{
  const Value* value = Find(key);
  // Both integer types are accepted, so a setting may change its width without losing stored
  // values.
  if (!value || (value->type != kPrefInteger && value->type != kPrefInteger64))
    return defaultValue;
  // A value out of range gives the default and is not cut: 5000000000 would otherwise come out as
  // 705032704.
  if (value->integer < std::numeric_limits<int32_t>::min() || value->integer > std::numeric_limits<int32_t>::max())
    return defaultValue;
  return static_cast<int32_t>(value->integer);
}

void PreferencesGroup::SetInteger64(const std::string& key, int64_t value)
{
  Store(key, kPrefInteger64, [&](Value& stored) { stored.integer = value; });
}

int64_t PreferencesGroup::GetInteger64(const std::string& key, int64_t defaultValue) const
{
  const Value* value = Find(key);
  if (!value || (value->type != kPrefInteger && value->type != kPrefInteger64))
    return defaultValue;
  return value->integer;
}

void PreferencesGroup::SetBoolean(const std::string& key, bool value)
{
  Store(key, kPrefBoolean, [&](Value& stored) { stored.integer = value ? 1 : 0; });
}

bool PreferencesGroup::GetBoolean(const std::string& key, bool defaultValue) const
{
  const Value* value = Find(key);
  return value && value->type == kPrefBoolean ? value->integer != 0 : defaultValue;
}

void PreferencesGroup::SetDouble(const std::string& key, double value)
{
  Store(key, kPrefDouble, [&](Value& stored) { stored.real = value; });
}

double PreferencesGroup::GetDouble(const std::string& key, double defaultValue) const
{
  const Value* value = Find(key);
  if (!value)
    return defaultValue;
  if (value->type == kPrefDouble)
    return value->real;
  // Integers are widened; beyond 2^53 the result may be rounded.
  if (value->type == kPrefInteger || value->type == kPrefInteger64)
    return static_cast<double>(value->integer);
  return defaultValue;
}

void PreferencesGroup::SetString(const std::string& key, const std::string& value)
{
  Store(key, kPrefString, [&](Value& stored) { stored.bytes = value; });
}

std::string PreferencesGroup::GetString(const std::string& key, const std::string& defaultValue) const
{
  const Value* value = Find(key);
  return value && value->type == kPrefString ? value->bytes : defaultValue;
}

void PreferencesGroup::SetUni16String(const std::string& key, const Uni16String& value)
{
  Store(key, kPrefUni16String, [&](Value& stored) { stored.text = value; });
}

Uni16String PreferencesGroup::GetUni16String(const std::string& key, const Uni16String& defaultValue) const
{
  const Value* value = Find(key);
  return value && value->type == kPrefUni16String ? value->text : defaultValue;
}

void PreferencesGroup::SetData(const std::string& key, const std::string& bytes)
{
  Store(key, kPrefData, [&](Value& stored) { stored.bytes = bytes; });
}

std::string PreferencesGroup::GetData(const std::string& key, const std::string& defaultValue) const
{
  const Value* value = Find(key);
  // Strings, data and URLs share the bytes field, so the type test is what keeps one from being
  // read as another.
  return value && value->type == kPrefData ? value->bytes : defaultValue;
}

void PreferencesGroup::SetURL(const std::string& key, const FileSpecURL& url)
{
  // An invalid URL is kept as empty bytes, for which GetURL answers a default-constructed
  // FileSpecURL.
  Store(key, kPrefURL, [&](Value& stored) { stored.bytes = url.IsValid() ? url.GetURLString() : std::string(); });
}

FileSpecURL PreferencesGroup::GetURL(const std::string& key) const
{
  const Value* value = Find(key);
  if (!value || value->type != kPrefURL || value->bytes.empty())
    return FileSpecURL();
  return FileSpecURL(value->bytes, true);
}

// ---------------------------------------------------------------------------------------------
// The file format (docs/preferences.md): a header line, then one item per line; groups enclose
// their items in braces.

namespace {

// This word and the version have to open the file. Parse refuses any version but the one below, so
// raising it makes files written earlier unreadable unless Parse learns to take both.
constexpr const char* kMagic = "VelSysPreferences";
constexpr const char* kVersion = "1";
// Bounds the nesting a file may have, as Write goes one call deeper with each level.
constexpr int kMaxDepth = 200;
constexpr std::size_t kMaxFileSize = 64 * 1024 * 1024;

// Length of the valid UTF-8 sequence at `i`, or 0.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i, uint32_t* codePoint = nullptr)
{
  // `i` must lie inside the text. With C3 A9 the first byte gives length 2 and the bits 3, the
  // second adds 0x29: 3 * 64 + 0x29 is U+00E9. `codePoint` is written only on success.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  std::size_t length;
  uint32_t cp;
  if (first < 0x80)
    length = 1, cp = first;
  else if (first >= 0xC2 && first <= 0xDF)
    length = 2, cp = first & 0x1F;
  else if (first >= 0xE0 && first <= 0xEF)
    length = 3, cp = first & 0x0F;
  else if (first >= 0xF0 && first <= 0xF4)
    length = 4, cp = first & 0x07;
  else
    return 0;
  if (i + length > text.size())
    return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80)
      return 0;
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
  if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF))
    return 0;
  if (codePoint)
    *codePoint = cp;
  return length;
}

// Pads with zeros to `digits`, since the reader takes a fixed count: 7 with kind 'x' and 2 digits
// gives \x07.
void AppendHexEscape(std::string& out, char kind, uint32_t value, int digits)
{
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "\\%c%0*X", kind, digits, value);
  out += buffer;
}

// These five cases have to match DecodeSimpleEscape; an escape known to the writer only would not
// read back.
bool AppendSimpleEscape(std::string& out, uint32_t c)
{
  switch (c) {
  case '"': out += "\\\""; return true;
  case '\\': out += "\\\\"; return true;
  case '\n': out += "\\n"; return true;
  case '\r': out += "\\r"; return true;
  case '\t': out += "\\t"; return true;
  default: return false;
  }
}

// Expects a code point that is no surrogate, which QuoteText sees to. U+20AC is split into 2, 2
// and 0x2C, giving E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp)
{
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Bytes: valid UTF-8 stays readable, every other byte becomes \xHH.
std::string QuoteBytes(const std::string& bytes)
{
  std::string out = "\"";
  for (std::size_t i = 0; i < bytes.size();) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    // Comes first, because a quote or backslash is valid UTF-8 and would otherwise go out bare and
    // end or garble the token.
    if (AppendSimpleEscape(out, c)) {
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      AppendHexEscape(out, 'x', c, 2);
      ++i;
    } else if (std::size_t length = Utf8SequenceLength(bytes, i)) {
      out.append(bytes, i, length);
      i += length;
    } else {
      // Escapes one byte only and tries again at the next: C3 41 becomes \xC3 and a readable A.
      AppendHexEscape(out, 'x', c, 2);
      ++i;
    }
  }
  return out + '"';
}

// 16-bit units: as UTF-8, with \uXXXX for control characters and unpaired surrogates, so
// that any sequence of units reads back unchanged.
std::string QuoteText(const Uni16String& text)
{
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const uint32_t unit = text[i];
    if (AppendSimpleEscape(out, unit))
      continue;
    if (unit < 0x20 || unit == 0x7F) {
      AppendHexEscape(out, 'u', unit, 4);
    } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
               text[i + 1] <= 0xDFFF) {
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600; the step below skips the
      // second half.
      AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      AppendHexEscape(out, 'u', unit, 4);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out + '"';
}

bool ParseHex(const std::string& raw, std::size_t i, int digits, uint32_t& value)
{
  if (i + digits > raw.size())
    return false;
  auto result = std::from_chars(raw.data() + i, raw.data() + i + digits, value, 16);
  // All digits have to be used: "4G" stops after the 4 and fails, where a looser test would take
  // it as 4.
  return result.ec == std::errc() && result.ptr == raw.data() + i + digits;
}

bool DecodeSimpleEscape(char c, uint32_t& value)
{
  switch (c) {
  case '"': value = '"'; return true;
  case '\\': value = '\\'; return true;
  case 'n': value = '\n'; return true;
  case 'r': value = '\r'; return true;
  case 't': value = '\t'; return true;
  default: return false;
  }
}

bool UnquoteBytes(const std::string& raw, std::string& out)
{
  out.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '\\') {
      out += raw[i];
      continue;
    }
    if (++i >= raw.size())
      return false;
    uint32_t value;
    if (DecodeSimpleEscape(raw[i], value)) {
      out += static_cast<char>(value);
    } else if (raw[i] == 'x' && ParseHex(raw, i + 1, 2, value)) {
      out += static_cast<char>(value);
      // Two steps for the digits; the loop's own step completes the move past the escape.
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

// Undoes QuoteText. Escaped units are taken as they stand, even half a surrogate pair, while
// unescaped text has to be valid UTF-8.
bool UnquoteText(const std::string& raw, Uni16String& out)
{
  out.clear();
  for (std::size_t i = 0; i < raw.size();) {
    if (raw[i] == '\\') {
      if (i + 1 >= raw.size())
        return false;
      uint32_t value;
      if (DecodeSimpleEscape(raw[i + 1], value)) {
        out += static_cast<Uni16Char>(value);
        i += 2;
      } else if (raw[i + 1] == 'u' && ParseHex(raw, i + 2, 4, value)) {
        out += static_cast<Uni16Char>(value);
        i += 6;
      } else {
        return false;
      }
      continue;
    }
    uint32_t cp;
    const std::size_t length = Utf8SequenceLength(raw, i, &cp);
    if (length == 0)
      return false;
    if (cp >= 0x10000) {
      // U+1F600 minus 0x10000 is 0xF600: the upper bits 0x3D give D83D, the lower ten, 0x200, give
      // DE00.
      out += static_cast<Uni16Char>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<Uni16Char>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += static_cast<Uni16Char>(cp);
    }
    i += length;
  }
  return true;
}

std::string FormatDouble(double value)
{
  char buffer[64];
  // The shortest form that reads back to the same double, with '.' whatever the locale: 0.1 is
  // written as 0.1.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// The whole word has to be the number: "12px" fails, and so does a value outside the range of the
// type, such as 3000000000 for int32_t.
template <class Number>
bool ParseNumber(const std::string& word, Number& value)
{
  const char* begin = word.data();
  const char* end = begin + word.size();
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars takes no leading '+'; the writer never writes one.
    auto result = std::from_chars(begin, end, value);
    return result.ec == std::errc() && result.ptr == end;
  } else {
    auto result = std::from_chars(begin, end, value, 10);
    return result.ec == std::errc() && result.ptr == end;
  }
}

struct Token {
  enum Kind { kEnd, kWord, kQuoted, kOpen, kClose, kError } kind = kEnd;
  std::string text; // words as they stand; quoted tokens without quotes, escapes kept
};

// Splits the input into words, quoted strings and braces. Line breaks separate tokens like any
// blank, so one item per line is the writer's layout and no demand of the reader. It keeps a
// reference, so the input has to outlive it.
class Tokenizer {
public:
  explicit Tokenizer(const std::string& input) : mInput(input) {}

  Token Next()
  {
    SkipBlanksAndComments();
    Token token;
    if (mPos >= mInput.size())
      return token;
    const char c = mInput[mPos];
    if (c == '{' || c == '}') {
      token.kind = c == '{' ? Token::kOpen : Token::kClose;
      ++mPos;
      return token;
    }
    if (c == '"') {
      const std::size_t start = ++mPos;
      while (mPos < mInput.size() && mInput[mPos] != '"') {
        if (mInput[mPos] == '\n') // the writer escapes line breaks
          break;
        // An escape is passed over as a pair, so that an escaped quote does not end the string.
        // This may step past the end, hence the test with `>=` below.
        mPos += mInput[mPos] == '\\' ? 2 : 1;
      }
      if (mPos >= mInput.size() || mInput[mPos] != '"') {
        token.kind = Token::kError;
        return token;
      }
      token.kind = Token::kQuoted;
      token.text.assign(mInput, start, mPos - start);
      ++mPos;
      return token;
    }
    const std::size_t start = mPos;
    // Takes at least one character: blanks, '#', braces and quotes at this place were dealt with
    // above, so the position moves forward.
    while (mPos < mInput.size() && !IsSpace(mInput[mPos]) && mInput[mPos] != '{' && mInput[mPos] != '}' &&
           mInput[mPos] != '"' && mInput[mPos] != '#')
      ++mPos;
    token.kind = Token::kWord;
    token.text.assign(mInput, start, mPos - start);
    return token;
  }

private:
  static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

  // Runs between tokens only, so a '#' inside quotes is kept as text.
  void SkipBlanksAndComments()
  {
    while (mPos < mInput.size()) {
      if (IsSpace(mInput[mPos])) {
        ++mPos;
      } else if (mInput[mPos] == '#') {
        while (mPos < mInput.size() && mInput[mPos] != '\n')
          ++mPos;
      } else {
        return;
      }
    }
  }

  const std::string& mInput;
  std::size_t mPos = 0;
};

} // namespace

struct PreferencesFile {
  // Clears the shared record, so one call on any group covers the whole tree.
  static void MarkUnmodified(PreferencesGroup& group) { group.mTree->modified = false; }
  static void SetChangeHandler(PreferencesGroup& group, std::function<void()> handler)
  {
    group.mTree->changed = std::move(handler);
  }

  static void Write(const PreferencesGroup& group, int depth, std::string& out)
  {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    // Values come first, then named groups, then numbered ones. An integer 800 under the key Width
    // gives the line: integer "Width" 800.
    for (const auto& [key, value] : group.mValues) {
      out += indent;
      switch (value.type) {
      case kPrefInteger: out += "integer " + QuoteBytes(key) + ' ' + std::to_string(value.integer); break;
      case kPrefInteger64: out += "integer64 " + QuoteBytes(key) + ' ' + std::to_string(value.integer); break;
      case kPrefBoolean: out += "boolean " + QuoteBytes(key) + (value.integer ? " true" : " false"); break;
      case kPrefDouble: out += "double " + QuoteBytes(key) + ' ' + FormatDouble(value.real); break;
      case kPrefString: out += "string " + QuoteBytes(key) + ' ' + QuoteBytes(value.bytes); break;
      case kPrefUni16String: out += "text " + QuoteBytes(key) + ' ' + QuoteText(value.text); break;
      case kPrefData: out += "data " + QuoteBytes(key) + ' ' + QuoteBytes(value.bytes); break;
      case kPrefURL: out += "url " + QuoteBytes(key) + ' ' + QuoteBytes(value.bytes); break;
      default: continue;
      }
      out += '\n';
    }
    for (const auto& [name, child] : group.mNamed) {
      out += indent + "group " + QuoteBytes(name) + " {\n";
      Write(*child, depth + 1, out);
      out += indent + "}\n";
    }
    for (const auto& [number, child] : group.mNumbered) {
      out += indent + "number " + std::to_string(number) + " {\n";
      Write(*child, depth + 1, out);
      out += indent + "}\n";
    }
  }

  static std::string Serialize(const PreferencesGroup& root)
  {
    // The tokenizer skips this comment line, so the magic word is still the first token.
    std::string out = "# User settings, written by the program. Format: docs/preferences.md\n";
    out += std::string(kMagic) + ' ' + kVersion + '\n';
    Write(root, 0, out);
    return out;
  }

  // Fills `root` (empty) from `input`; false, with `error` set, when the input is damaged.
  static bool Parse(const std::string& input, PreferencesGroup& root, std::string& error)
  {
    // Damage anywhere fails the whole input and may leave `root` partly filled; the caller has to
    // throw it away then.
    Tokenizer tokens(input);
    Token magic = tokens.Next();
    Token version = tokens.Next();
    if (magic.kind != Token::kWord || magic.text != kMagic) {
      error = "not a preferences file";
      return false;
    }
    if (version.kind != Token::kWord || version.text != kVersion) {
      error = "unknown format version";
      return false;
    }
    // The open groups, the root first. Plain pointers are enough, as each parent holds its
    // children while the tree is built.
    std::vector<PreferencesGroup*> stack{&root};
    for (;;) {
      Token token = tokens.Next();
      if (token.kind == Token::kEnd)
        break;
      if (token.kind == Token::kClose) {
        if (stack.size() == 1) {
          error = "unbalanced '}'";
          return false;
        }
        stack.pop_back();
        continue;
      }
      if (token.kind != Token::kWord) {
        error = "item expected";
        return false;
      }
      PreferencesGroup& group = *stack.back();
      const std::string item = token.text;
      Token name = tokens.Next();
      if (item == "group" || item == "number") {
        PreferencesGroupRef child;
        std::string decodedName;
        int number = 0;
        // Names are quoted and numbers bare; anything else leaves `child` null. A group met twice
        // is the same group, so its items are merged.
        if (item == "group" && name.kind == Token::kQuoted && UnquoteBytes(name.text, decodedName))
          child = group.AddSubGroup(decodedName);
        else if (item == "number" && name.kind == Token::kWord && ParseNumber(name.text, number))
          child = group.AddSubGroup(number);
        if (!child || tokens.Next().kind != Token::kOpen) {
          error = "bad group";
          return false;
        }
        // The root counts as one entry, so 200 groups may lie inside each other and the 201st
        // fails.
        if (stack.size() > kMaxDepth) {
          error = "groups nested too deeply";
          return false;
        }
        stack.push_back(child.get());
        continue;
      }
      std::string key;
      if (name.kind != Token::kQuoted || !UnquoteBytes(name.text, key)) {
        error = "bad key";
        return false;
      }
      Token value = tokens.Next();
      // Stays false for an unknown item word and for a value of the wrong form, such as a quoted
      // integer, so both are errors. A key met twice keeps its last value.
      bool ok = false;
      if (value.kind == Token::kWord) {
        if (item == "integer") {
          int32_t number;
          if ((ok = ParseNumber(value.text, number)))
            group.SetInteger(key, number);
        } else if (item == "integer64") {
          int64_t number;
          if ((ok = ParseNumber(value.text, number)))
            group.SetInteger64(key, number);
        } else if (item == "boolean") {
          if ((ok = value.text == "true" || value.text == "false"))
            group.SetBoolean(key, value.text == "true");
        } else if (item == "double") {
          double number;
          if ((ok = ParseNumber(value.text, number)))
            group.SetDouble(key, number);
        }
      } else if (value.kind == Token::kQuoted) {
        if (item == "string" || item == "data" || item == "url") {
          std::string bytes;
          if ((ok = UnquoteBytes(value.text, bytes)))
            group.Put(key, item == "string" ? kPrefString : item == "data" ? kPrefData : kPrefURL).bytes = bytes;
        } else if (item == "text") {
          Uni16String text;
          if ((ok = UnquoteText(value.text, text)))
            group.SetUni16String(key, text);
        }
      }
      if (!ok) {
        error = "bad value of \"" + key + "\"";
        return false;
      }
    }
    // A file cut short inside a group is caught here and does not pass as complete.
    if (stack.size() != 1) {
      error = "unterminated group";
      return false;
    }
    return true;
  }
};

// ---------------------------------------------------------------------------------------------
// The handler

namespace {

// kMemory has a tree but no file, so saving does nothing; kNone has neither.
enum class HandlerKind { kNone, kMemory, kStandard };

// What the Preferences functions share, used under the mutex. The lock does not cover the groups
// handed out: their methods take none, so threads that use one tree have to take turns by
// themselves.
struct HandlerState {
  std::recursive_mutex mutex;
  HandlerKind kind = HandlerKind::kNone;
  std::string programFolder;
  std::string filePath;      // of the loaded settings
  PreferencesGroupRef base;  // null until loaded
  bool damagedOnDisk = false; // the file could not be read: put it aside before writing
  // Answered by GetUserPreferencesDict when no handler is set; made once, kept through later
  // handler changes and not saved.
  PreferencesGroupRef processDict;
  std::function<void()> changeHandler; // given to every tree of user settings
};

HandlerState& Handler()
{
  static HandlerState* state = new HandlerState; // callers may save from static destructors
  return *state;
}

std::string ExecutableName()
{
  char buffer[4096];
  // readlink adds no closing NUL, so the length it answers is what bounds the text.
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length > 0) {
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty())
      return name;
  }
  return "VelSysApplication";
}

std::string ConfigurationFolder()
{
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') // relative values are to be ignored
    return xdg;
  const char* home = std::getenv("HOME");
  std::string homeFolder = home && home[0] ? home : "";
  if (homeFolder.empty()) {
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
      homeFolder = entry->pw_dir;
  }
  if (homeFolder.empty())
    return std::string();
  return homeFolder + "/.config";
}

std::string StandardFilePath(const std::string& programFolder)
{
  const std::string folder = ConfigurationFolder();
  if (folder.empty())
    return std::string();
  return folder + '/' + programFolder + "/Preferences.conf";
}

// mkdir -p; new folders are private to the user.
bool MakeFolders(const std::string& path)
{
  // Starts after the leading slash, as the root needs no making: /a/b makes /a, then /a/b. On
  // failure errno is left for the caller's message.
  for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string part = slash == std::string::npos ? path : path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return false;
    if (slash == std::string::npos)
      return true;
  }
}

std::string ParentFolder(const std::string& path)
{
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

// Reads the standard file into a fresh tree.
void ReadStandard(HandlerState& state)
{
  state.base = PreferencesGroup::Create();
  state.damagedOnDisk = false;
  state.filePath = StandardFilePath(state.programFolder);
  if (state.filePath.empty())
    return;
  std::string content;
  std::string error;
  struct stat info;
  if (::stat(state.filePath.c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR))
    return; // first run, or no folder to hold the file: nothing to read, nothing to keep aside
  if (!ReadRegularFile(state.filePath, kMaxFileSize, content, &error))
    error = error.substr(error.rfind(": ") + 2);
  // A failed parse may have filled part of the tree, so an empty one takes its place.
  if (error.empty() && !PreferencesFile::Parse(content, *state.base, error))
    state.base = PreferencesGroup::Create();
  if (!error.empty()) {
    state.damagedOnDisk = true;
    std::fprintf(stderr, "Preferences: %s is damaged (%s); using defaults\n", state.filePath.c_str(), error.c_str());
  }
  // Filling the tree marked it as changed; without this a mere load would cause a write.
  PreferencesFile::MarkUnmodified(*state.base);
}

// Loads the standard file; changes from now on are reported.
void LoadStandard(HandlerState& state)
{
  // The handler is attached after the reading, or each setting read would be reported as a change.
  ReadStandard(state);
  PreferencesFile::SetChangeHandler(*state.base, state.changeHandler);
}

// Renames the damaged file to a name no other file has.
bool PutDamagedFileAside(const std::string& path)
{
  struct stat info;
  // lstat looks at a link itself and not at its target, as rename does too. A file that is already
  // gone needs no keeping.
  if (::lstat(path.c_str(), &info) != 0)
    return errno == ENOENT;
  // Tries the ending .damaged, then .damaged.1 up to .damaged.999. rename would replace an
  // existing file silently, so a name is used only when lstat says that nothing has it.
  for (int i = 0; i < 1000; ++i) {
    const std::string aside = path + ".damaged" + (i ? "." + std::to_string(i) : std::string());
    if (::lstat(aside.c_str(), &info) == 0 || errno != ENOENT)
      continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      std::fprintf(stderr, "Preferences: the damaged file was kept as %s\n", aside.c_str());
      return true;
    }
    return false;
  }
  return false;
}

// The reason of an atomic write's error text ("Cannot write "<path>": <reason>").
std::string ReasonOf(const std::string& error)
{
  const std::size_t colon = error.rfind(": ");
  return colon == std::string::npos ? error : error.substr(colon + 2);
}

// Writes the settings when they changed; false, with `reason` saying why, when they could not be
// written. The reason goes to standard error too, for tools that show no alert.
bool SaveStandard(HandlerState& state, std::string* reason)
{
  // Settings that are not loaded cannot have changed. A damaged file is replaced even without a
  // change.
  if (!state.base || (!state.base->IsModified() && !state.damagedOnDisk))
    return true;
  const auto fail = [&state, reason](const std::string& why) {
    std::fprintf(stderr, "Preferences: cannot write %s: %s\n", state.filePath.c_str(), why.c_str());
    if (reason)
      *reason = why;
    return false;
  };
  if (state.filePath.empty())
    return fail("no home folder is known");
  if (!MakeFolders(ParentFolder(state.filePath)))
    return fail(std::string("its folder cannot be created (") + std::strerror(errno) + ")");
  // Never write over a file that could not be read and could not be kept aside.
  if (state.damagedOnDisk && !PutDamagedFileAside(state.filePath))
    return fail(std::string("the damaged file there cannot be kept aside (") + std::strerror(errno) + ")");
  // The damaged file is out of the way now, so a later save must not move the newly written one
  // aside.
  state.damagedOnDisk = false;
  std::string error;
  // The settings may hold a password: private from the first byte on.
  if (!WriteFileAtomically(state.filePath, PreferencesFile::Serialize(*state.base), &error, 0600))
    return fail(ReasonOf(error));
  // Only after a write that succeeded, so that a failed one leaves the changes marked and a later
  // save tries again.
  PreferencesFile::MarkUnmodified(*state.base);
  return true;
}

} // namespace

void Preferences::SetStandardUserSettingsHandler()
{
  SetStandardUserSettingsHandler(ExecutableName());
}

void Preferences::SetStandardUserSettingsHandler(const std::string& programFolderName)
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  // A folder name, never a path.
  std::string folder = programFolderName;
  // "a/b" becomes "a_b", so the file stays one level below the configuration folder.
  for (char& c : folder) {
    if (c == '/')
      c = '_';
  }
  if (folder.empty() || folder == "." || folder == "..")
    folder = "VelSysApplication";
  // Choosing the same folder again keeps the loaded tree with its unsaved changes.
  if (state.kind == HandlerKind::kStandard && state.programFolder == folder)
    return;
  state.kind = HandlerKind::kStandard;
  state.programFolder = folder;
  // Drops the present tree without writing it, so unsaved changes have to be saved before the
  // switch. The new file is read at the first request.
  state.base = nullptr;
  state.filePath.clear();
  state.damagedOnDisk = false;
}

void Preferences::SetMemoryUserSettingsHandler()
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  state.kind = HandlerKind::kMemory;
  // Each call starts with an empty tree; it reports changes like a loaded one.
  state.base = PreferencesGroup::Create();
  PreferencesFile::SetChangeHandler(*state.base, state.changeHandler);
  state.filePath.clear();
  state.damagedOnDisk = false;
}

void Preferences::RemoveUserSettingsHandler()
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  state.kind = HandlerKind::kNone;
  // From here on GetUserSettingsBaseGroup answers null, while groups still held by callers live
  // on, apart from the settings.
  state.base = nullptr;
  state.filePath.clear();
  state.damagedOnDisk = false;
}

PreferencesGroupRef Preferences::GetUserSettingsBaseGroup()
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  // Loads on the first request after a handler was chosen or the settings were cleared. Null comes
  // back only when no handler is set.
  if (state.kind == HandlerKind::kStandard && !state.base)
    LoadStandard(state);
  return state.base;
}

bool Preferences::SaveAllSettings(std::string* reason)
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  return state.kind == HandlerKind::kStandard ? SaveStandard(state, reason) : true;
}

bool Preferences::SaveAndClearAllSettings(std::string* reason)
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  if (state.kind != HandlerKind::kStandard)
    return true;
  // Groups taken from the old tree are cut off once it is dropped: what is set in them later is
  // not saved, so the base group has to be fetched again.
  const bool saved = SaveStandard(state, reason);
  // Unsaved settings are kept so that a later save can try again.
  if (saved)
    state.base = nullptr;
  return saved;
}

std::string Preferences::GetUserSettingsFilePath()
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  if (state.kind != HandlerKind::kStandard)
    return std::string();
  // Once loaded, the path fixed at that time, where a save will go even if the environment has
  // changed since; before, the path that would be used now.
  return state.base ? state.filePath : StandardFilePath(state.programFolder);
}

void Preferences::SetChangeHandler(std::function<void()> handler)
{
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  // Kept for trees made later and given to the present one as well. Touch calls it in the thread
  // that makes the change.
  state.changeHandler = std::move(handler);
  if (state.base)
    PreferencesFile::SetChangeHandler(*state.base, state.changeHandler);
}

PreferencesGroupRef GetUserPreferencesDict()
{
  // This call has released the mutex by the time it is taken below. With the fallback the answer
  // is not null, unlike that of GetUserSettingsBaseGroup.
  if (PreferencesGroupRef base = Preferences::GetUserSettingsBaseGroup())
    return base;
  HandlerState& state = Handler();
  std::lock_guard lock(state.mutex);
  if (!state.processDict)
    state.processDict = PreferencesGroup::Create();
  return state.processDict;
}

} // namespace VelSys

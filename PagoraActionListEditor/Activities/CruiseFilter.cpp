/*
 * Keeps the fixed catalogue of preflight controls as flat lists, answers tree questions by
 * scanning them, and builds control objects from the result. Find locates an identifier, and
 * FirstChild, Sibling and ParentNode walk on from that place by counting the -1 marks. GetFilter
 * picks the class for an identifier, and makbuf climbs the parents to compose the display text
 * from localized names. A value or name set afterwards replaces the last component of that text,
 * so makbuf has to run first. WriteFilter turns a control into the bytes of one file record.
 */
#include "Activities/CruiseFilter.h"

#include "VelSys/Localization.h"
#include "VelSys/VelMath.h"

#include <cmath>
#include <cstdint>
#include <charconv>
#include <map>

namespace VelCruise {

namespace {

// Each list is one category's tree in prefix order: a leading 0, each node followed by its
// children and a -1 closing them, and a 0 at the end.
const int CruiseInfoList[] = {0, 5595, 5603, -1, 5596, -1, 5604, -1, 5605, -1, 5606, -1, 5598, -1, -1, 0};
// Near the end, the three -1 in a row close 3225, its parent 3222 and the category 3291, in that
// order. A missing or extra -1 would shift the depth count in Sibling and ParentNode for the nodes
// around it.
const int CruiseLineartColorList[] = {0, 3291, 3261, -1, 3303, -1, 3222, 3223, -1, 3224, -1, 3225, -1, -1, -1, 0};
const int CruiseImageColorList[] = {
  0,     3292,  3298,  3249,  3299, -1,   3300, -1,   3301, -1,   3254, -1,    -1,    3250, 3251, -1,   3252, -1,
  3256,  -1,    3253,  -1,    -1,   3341, 3342, -1,   3343, -1,   3344, -1,    3345,  -1,   -1,   -1,   3333, 3267,
  -1,    3268,  -1,    3269,  -1,   3276, -1,   3275, -1,   3355, -1,   -1,    25019, 25027, -1,  3255, -1,   3258,
  -1,    3354,  -1,    -1,    -1,   0};
const int CruiseObjectList[] = {
  0,     3290, 3323, 3227, 3229,  -1,    3230, -1,    3242,  -1,    -1,    3228,  3231, -1,    3232,  -1,   3243,
  -1,    -1,   -1,   3262, 3305,  25095, 3307, -1,    3308,  -1,    3309,  -1,    3336, -1,    -1,    25091, 25092,
  -1,    25093, -1,  25094, -1,  25097, -1,   -1,    -1,    3306,  25101, 3310,  -1,   3337,  -1,    -1,   25102,
  25096, -1,   25098, -1,  -1,    -1,    -1,   -1,    0};
const int CruiseTextList[] = {0, 3294, 3233, -1, 3318, -1, 3239, -1, -1, 0};
const int CruiseTransparencyList[] = {0,     34026, 34000, -1, 34027, 34029, 34034, -1, -1, 34030, 34032, -1,
                                      34033, -1,    -1,    34031, 34035, -1, -1,    -1, 34028, -1,    -1,    0};
const int CruisePreflightList[] = {0, 30114, 30115, -1, 30116, -1, 30117, -1, -1, 0};

struct FilterCategoryTyp {
  const int* list;
  std::size_t size;
};

// N is deduced from the array and counts the 0 at both ends, which the scans rely on to stay
// inside the list.
template <std::size_t N>
constexpr FilterCategoryTyp Category(const int (&list)[N])
{
  return {list, N};
}

// TopNodes returns the categories in this order, and Find searches them in it.
const FilterCategoryTyp gDefinedFilters[] = {
  Category(CruiseInfoList),      Category(CruiseLineartColorList), Category(CruiseImageColorList),
  Category(CruiseObjectList),    Category(CruiseTextList),         Category(CruiseTransparencyList),
  Category(CruisePreflightList),
};

// An entry with identifier -1 ends the table. A node without an entry here makes makbuf mark that
// control, and each one below it, as undefined.
struct LocalizationEntry {
  int id;
  const char* key;
};

// Every node of the catalogue and five identifiers that no list holds.
const LocalizationEntry sLocalizationTable[] = {
  {5595, "INFO"}, {5603, "INFO FILENAME"}, {5596, "INFO FORMAT"}, {5604, "INFO TITLE"}, {5605, "INFO CREATOR"},
  {5606, "INFO DATE"}, {5598, "INFO TYPE"}, {5597, "INFO PDF 14"},
  {3291, "LINEART COLOR"}, {3261, "OVERPRINT"}, {3303, "CUSTOM COLORS"}, {3222, "INK COVERAGE"},
  {3223, "300 PERCENT INK"}, {3224, "350 PERCENT INK"}, {3225, "OTHER INK"},
  {3292, "IMAGE"}, {3298, "RESOLUTION"}, {3249, "RESOLUTION HIGHER"}, {3299, "RESOLUTION 72 PPI"},
  {3300, "RESOLUTION 300 PPI"}, {3301, "RESOLUTION 1000 PPI"}, {3254, "RESOLUTION OTHER"},
  {3250, "RESOLUTION LOWER"}, {3251, "RESOLUTION 72 PPI"}, {3252, "RESOLUTION 300 PPI"},
  {3256, "RESOLUTION 1000 PPI"}, {3253, "RESOLUTION OTHER"}, {3341, "RESOLUTION DIFFERENT"},
  {3342, "RESOLUTION 72 PPI"}, {3343, "RESOLUTION 300 PPI"}, {3344, "RESOLUTION 1000 PPI"},
  {3345, "RESOLUTION OTHER"}, {3333, "COLOR"}, {3267, "IMAGE RGB"}, {3268, "IMAGE CMYK"}, {3269, "IMAGE LAB"},
  {3276, "IMAGE SEPARATION"}, {3275, "IMAGE GRAY"}, {3355, "IMAGE DUOTONE"}, {3296, "IMAGE MASKS"},
  {25019, "LINKS"}, {25027, "OPI COMMENTS"}, {3255, "OPI RECOGNIZED"}, {3258, "EPS LINKED"}, {3354, "EPS IMPORTED"},
  {3290, "OBJECT KIND"}, {3323, "TEXT"}, {3227, "TEXT SIZE SMALLER"}, {3229, "TEXT SIZE 12 POINTS"},
  {3230, "TEXT SIZE 6 POINTS"}, {3242, "TEXT SIZE OTHER"}, {3228, "TEXT SIZE BIGGER"},
  {3231, "TEXT SIZE 12 POINTS"}, {3232, "TEXT SIZE 24 POINTS"}, {3243, "TEXT SIZE OTHER"}, {3262, "STROKES"},
  {3305, "STROKES SMALLER"}, {25095, "STROKES MM"}, {3307, "STROKES 1 MM"}, {3308, "STROKES 2 MM"},
  {3309, "STROKES HALF MM"}, {3336, "STROKES OTHER"}, {25091, "STROKES INCH"}, {25092, "STROKES POINT 1 INCH"},
  {25093, "STROKES POINT HALF INCH"}, {25094, "STROKES POINT QUARTER INCH"}, {25097, "STROKES OTHER"},
  {3306, "STROKES BIGGER"}, {25101, "STROKES MM"}, {3310, "STROKES 1 MM"}, {3337, "STROKES OTHER"},
  {25102, "STROKES INCH"}, {25096, "STROKES POINT HALF INCH"}, {25098, "STROKES OTHER"}, {3304, "BLACK"},
  {3294, "TEXT"}, {3233, "TEXT FONT MISSING"}, {3318, "TEXT FONT NAME"}, {3239, "TEXT FONT TRUETYPE"},
  {3237, "TEXT FONT TYPE 1"}, {3265, "TEXT FONT MULTIMASTER"},
  {34026, "TRANSPARENCY"}, {34000, "TRANSPARENCY BLENDMODES"}, {34027, "TRANSPARENCY OPACITY"},
  {34029, "TRANSPARENCY OPACITY HIGHER"}, {34034, "TRANSPARENCY OPACITY AMOUNT"},
  {34030, "TRANSPARENCY OPACITY LOWER"}, {34032, "TRANSPARENCY OPACITY LOWER 100"},
  {34033, "TRANSPARENCY OPACITY OTHER"}, {34031, "TRANSPARENCY OPACITY EQUALS"},
  {34035, "TRANSPARENCY OPACITY AMOUNT"}, {34028, "TRANSPARENCY OPACITY MASKS"},
  {30114, "PREFLIGHT REPORT"}, {30115, "PREFLIGHT WARNING"}, {30116, "PREFLIGHT ERROR"}, {30117, "PREFLIGHT FIX"},
  {-1, ""},
};

// The text of a key, fetched once and kept.
const std::string& CachedText(const char* key)
{
  // References into a std::map stay valid when other keys are added, so callers may hold the
  // returned text across further calls.
  static std::map<std::string, std::string> cache;
  auto found = cache.find(key);
  if (found == cache.end())
    found = cache.emplace(key, VelSys::UTF8FromUni16String(GetReportLocalizedString(key))).first;
  return found->second;
}

const char* KeyOf(int id)
{
  for (const LocalizationEntry* entry = sLocalizationTable; entry->id != -1; ++entry)
    if (entry->id == id)
      return entry->key[0] ? entry->key : nullptr;
  return nullptr;
}

struct Position {
  const FilterCategoryTyp* category;
  std::size_t index;
};

// 0 and -1 are structure marks in the lists, not nodes, so such identifiers are refused before the
// scan. The loop bounds leave out the 0 at each end.
std::optional<Position> Find(int id)
{
  if (id <= 0)
    return std::nullopt;
  for (const FilterCategoryTyp& category : gDefinedFilters)
    for (std::size_t i = 1; i + 1 < category.size; ++i)
      if (category.list[i] == id)
        return Position{&category, i};
  return std::nullopt;
}

// Six decimals ("%f", but with a '.' whatever the locale) without trailing zeros, nor a
// trailing point; the first character stays.
std::string ValueText(double value)
{
  // The longest finite double has 309 digits before the point; with a sign, the point and six
  // decimals that is 317 characters, so 400 are enough.
  char buffer[400];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  std::string text(buffer, written.ec == std::errc() ? static_cast<std::size_t>(written.ptr - buffer) : 0);
  // 2.5 is written as "2.500000" and ends as "2.5"; 100 becomes "100." here and loses the point
  // below. The zeros of 100 itself survive because the point stops the loop.
  while (text.size() > 1 && text.back() == '0')
    text.pop_back();
  if (text.size() > 1 && text.back() == '.')
    text.pop_back();
  return text;
}

} // namespace

std::string Bounded(const std::string& text, std::size_t room)
{
  if (text.size() <= room)
    return text;
  // A byte of the form 10xxxxxx at the cut means the cut falls inside a sequence, so it moves back
  // to the lead byte, which is dropped too. With two-byte "é" and room 1 the result is empty.
  std::size_t end = room;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

bool FitsControlsFile(double value)
{
  if (!std::isfinite(value))
    return false;
  // The rounded value is tested, not the value itself: 2147483647.4 rounds to 2147483647 and fits,
  // while 2147483647.5 rounds up to 2147483648 and does not.
  const double whole = std::round(value);
  return whole >= static_cast<double>(INT32_MIN) && whole <= static_cast<double>(INT32_MAX);
}

void AppendWord(std::string& bytes, int32_t value)
{
  // Shifting the unsigned form keeps negative numbers well defined; -1 comes out as four bytes
  // 0xFF.
  const uint32_t bits = static_cast<uint32_t>(value);
  for (int shift = 24; shift >= 0; shift -= 8)
    bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

AlertLevel ConvertAlertLevel(int level)
{
  return level >= 0 && level <= 2 ? level : -1;
}

Uni16String GetReportLocalizedString(const std::string& key)
{
  return VelSys::Localization::GetString("cruz/repo/" + key, "VelCruise", "");
}

// The index counts within the node's own category list, so nodes of different categories can share
// the same address.
std::optional<std::size_t> GetAddress(int id)
{
  auto position = Find(id);
  return position ? std::optional<std::size_t>(position->index) : std::nullopt;
}

int FirstChild(int id)
{
  auto position = Find(id);
  if (!position)
    return 0;
  // In prefix order a first child directly follows its parent; a leaf is followed by its closing
  // -1, which becomes 0.
  const int next = position->category->list[position->index + 1];
  return next > 0 ? next : 0;
}

int Sibling(int id)
{
  auto position = Find(id);
  if (!position)
    return 0;
  const int* list = position->category->list;
  // Starts inside the node and runs until its own -1 is consumed, leaving i just past it. For 5603
  // the next entry is -1, depth drops to 0 and i stands on 5596, the sibling. After 5598 stands
  // the -1 that closes 5595, so the answer is 0.
  std::size_t i = position->index + 1;
  for (int depth = 1; depth > 0 && i < position->category->size; ++i)
    depth += list[i] == -1 ? -1 : 1;
  return i < position->category->size && list[i] > 0 ? list[i] : 0;
}

int ParentNode(int id)
{
  auto position = Find(id);
  if (!position)
    return 0;
  const int* list = position->category->list;
  // Walking backwards, a -1 opens a finished sibling and a node closes one, so the counter reaches
  // 0 at the parent. From 5596 the -1 gives 2, 5603 gives 1 and 5595 gives 0. A top node has
  // nothing to visit and yields 0.
  int counter = 1;
  for (std::size_t i = position->index; i-- > 1;) {
    counter += list[i] == -1 ? 1 : -1;
    if (counter == 0)
      return list[i];
  }
  return 0;
}

const std::vector<int>& TopNodes()
{
  static const std::vector<int> nodes = [] {
    std::vector<int> tops;
    for (const FilterCategoryTyp& category : gDefinedFilters)
      tops.push_back(category.list[1]);
    return tops;
  }();
  return nodes;
}

// FilterType

FilterType::FilterType(int id, AlertLevel level) : mLevel(level), mID(id) {}

FilterType::~FilterType() = default;

void FilterType::makbuf()
{
  mText.clear();
  mLeaf = 0;
  if (mID == 0)
    return;
  // Climbing yields the nodes from the leaf up, so each is put in front. An identifier with a text
  // but no place in a list has no parent, and its path is itself alone.
  std::vector<int> path;
  for (int node = mID; node != 0; node = ParentNode(node))
    path.insert(path.begin(), node);
  for (int node : path) {
    const char* key = KeyOf(node);
    if (!key) {
      mDefined = false;
      mText.clear();
      mLeaf = 0;
      return;
    }
    const std::string& text = CachedText(key);
    if (!mText.empty())
      mText += Bounded(" -> ", kMaxTextLength - mText.size());
    // Set anew for each component, so after the loop it marks where the last one begins. The text
    // never exceeds the limit, which keeps the unsigned subtractions for the remaining room from
    // wrapping.
    mLeaf = mText.size();
    mText += Bounded(text, kMaxTextLength - mText.size());
  }
}

void FilterType::SetLeafText(const std::string& text)
{
  mText.resize(mLeaf);
  mText += Bounded(text, kMaxTextLength - mText.size());
}

bool FilterType::EqualShortBuffers(const FilterType& other) const
{
  return GetLeafText() == other.GetLeafText();
}

void FilterType::WriteFilter(std::string& body) const
{
  AppendWord(body, mID);
  AppendWord(body, mLevel);
}

std::unique_ptr<FilterType> FilterType::Clone() const
{
  // The cast holds because the value and name kinds override Clone. A new kind with fields of its
  // own has to do the same, or this would copy it as a plain control.
  return std::unique_ptr<FilterType>(new PlainFilter(static_cast<const PlainFilter&>(*this)));
}

std::unique_ptr<FilterType> FilterType::GetFilter(int id, AlertLevel level, double value, const char* name)
{
  // Other identifiers keep a negative level as it is.
  if (level < 0) {
    if (id == 30115)
      level = 1;
    else if (id == 30116)
      level = 2;
    else if (id == 30117)
      level = 0;
  }
  std::unique_ptr<FilterType> filter;
  // An identifier that carries a value or name needs a case here; under default it becomes a plain
  // control, which neither stores nor writes one.
  switch (id) {
  case 3225: case 34033: case 34034: case 34035:
    filter = std::make_unique<FilterParameterizedPercentageTyp>(id, level);
    break;
  case 3242: case 3243:
    filter = std::make_unique<FilterParameterizedPointsTyp>(id, level);
    break;
  case 3253: case 3254: case 3345:
    filter = std::make_unique<FilterParameterizedPpiTyp>(id, level);
    break;
  case 3336: case 3337:
    filter = std::make_unique<FilterParameterizedMmTyp>(id, level);
    break;
  case 25097: case 25098:
    filter = std::make_unique<FilterParameterizedInchTyp>(id, level);
    break;
  case 3318:
    filter = std::make_unique<FilterParameterizedNameTyp>(id, level);
    break;
  default:
    filter = std::make_unique<PlainFilter>(id, level);
    break;
  }
  filter->makbuf();
  if (auto* valued = dynamic_cast<FilterParameterizedFloatTyp*>(filter.get())) {
    // With 0.0 the default value is in place but the leaf keeps its catalogue text: a fresh 3242
    // holds 24 and still shows its name, not "24" and the unit.
    if (value != 0.0)
      valued->SetValue(value);
  } else if (auto* named = dynamic_cast<FilterParameterizedNameTyp*>(filter.get())) {
    if (name && *name)
      named->SetName(name);
  }
  return filter;
}

// FilterParameterizedFloatTyp

FilterParameterizedFloatTyp::FilterParameterizedFloatTyp(int id, AlertLevel level, double defaultValue,
                                                         const char* unitKey)
  : FilterType(id, level), mValue(defaultValue), mUnitKey(unitKey),
    mUnitText(VelSys::UTF8FromUni16String(GetReportLocalizedString(unitKey)))
{
}

void FilterParameterizedFloatTyp::SetValue(double value)
{
  mValue = value;
  SetLeafText(ValueText(value) + " " + mUnitText);
}

void FilterParameterizedFloatTyp::WriteFilter(std::string& body) const
{
  FilterType::WriteFilter(body);
  // The value is split into a whole number and the rest in billionths: 2.25 gives 2 and 250000000.
  // The reader adds both parts, so the rest may be negative as well.
  const int whole = VelSys::iround(mValue);
  AppendWord(body, whole);
  AppendWord(body, VelSys::iround((mValue - whole) * 1000000000.0));
}

std::unique_ptr<FilterType> FilterParameterizedFloatTyp::Clone() const
{
  // The factory makes the identifier's own unit class; the copy then takes every field.
  std::unique_ptr<FilterType> copy = GetFilter(GetID(), GetLevel(), 0.0, nullptr);
  // The assignment goes through the shared base class, which is enough because the unit classes
  // add no fields. It also brings over the display text and leaf position.
  if (auto* valued = dynamic_cast<FilterParameterizedFloatTyp*>(copy.get()))
    *valued = *this;
  return copy;
}

// FilterParameterizedNameTyp

void FilterParameterizedNameTyp::SetName(const std::string& name)
{
  // The name is kept in full, while the copy in the display text is cut to the limit.
  mName = name;
  SetLeafText(name);
}

void FilterParameterizedNameTyp::WriteFilter(std::string& body) const
{
  FilterType::WriteFilter(body);
  body += mName;
  // The zero byte marks the end of the name for the reader and counts in the record length; an
  // empty name is this byte alone.
  body.push_back('\0');
}

std::unique_ptr<FilterType> FilterParameterizedNameTyp::Clone() const
{
  return std::make_unique<FilterParameterizedNameTyp>(*this);
}

} // namespace VelCruise

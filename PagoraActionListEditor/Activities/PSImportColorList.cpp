/*
 * Keeps the list of separation colours, merges new mappings into it by name, and reads and writes
 * it as an XML colour list. Files and stored records both become ColorMapping values that go
 * through AddColorMappings, where SetData updates an existing entry or fills a new one. Names are
 * compared exactly, except where FindColor is asked to match suffixes, for which pssepcvcchk
 * rewrites the ending of a name. Entries are owned by unique_ptr until they are inserted into the
 * list.
 */
#include "Activities/PSImportColorList.h"

#include "VelGenLib/Colors.h"
#include "VelGenLib/Messages.h"
#include "VelSys/FileSpec.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
#include "VelXml/DataHolder.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/FileSpecOutStream.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <unordered_map>
#include <vector>

namespace PagoraProcessor {

namespace {

// The longest separation name, in 16-bit units.
constexpr std::size_t kMaxNameUnits = 1023;

// In the order of the cmyk array, so the index of a name is also the index of its value, both when
// reading and when writing.
const char* const kColorNames[] = {"C", "M", "Y", "K"};

// A missing child gives an empty string, the same as a child without text.
std::string ChildText(const Xml::Element& parent, const char* name)
{
  const Xml::Element* child = parent.getElement(name);
  return child ? child->getCharData() : std::string();
}

// The name is UTF-8 but the limit counts 16-bit units, so it is converted before it is measured:
// an "é" takes two bytes but one unit, and a character beyond the basic plane takes two units.
bool FitsSeparationName(const std::string& name)
{
  return name.empty() || VelSys::Uni16StringFromUTF8(name).size() <= kMaxNameUnits;
}

// Names that never become entries.
bool IsIgnoredName(const std::string& name)
{
  return name.find("registration") != std::string::npos || name.find("Registration") != std::string::npos ||
         name == "All" || name == "None";
}

// A list of a few hundred colours is some tens of kilobytes; no real one comes near this.
constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;

// Tests ASCII letters only and does not depend on the locale. The bytes of a multi-byte UTF-8
// character count as non-letters.
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

} // namespace

// Replaces the suffix CVC, CVU, CVP, CV, C or U at the end of the name by the one target selects,
// and returns 2. It returns 1 and leaves the name alone when disabled, when target is outside 0 to
// 3, or when no suffix is found. The return value is 2 even if the new suffix equals the old one.
int pssepcvcchk(std::string& name, bool enabled, int target)
{
  static const char* const cvcstr[] = {"CVC", "CV", "C", "HC"};
  if (!enabled || name.empty() || target < 0 || target > 3)
    return 1;
  // Trailing blanks are skipped when looking for the suffix, and go away with it if it is
  // replaced. A name of nothing but blanks is left alone.
  std::size_t end = name.size();
  while (end > 0 && name[end - 1] == ' ')
    --end;
  if (end == 0)
    return 1;
  // The characters before the last one, the nearest first; before the name counts as a
  // non-letter.
  auto before = [&name, end](std::size_t distance) { return distance < end ? Upper(name[end - 1 - distance]) : '\0'; };
  const char last = before(0);
  // A suffix counts only if no letter stands directly before it, so "Music" keeps its final c.
  // Case does not matter, because the characters were raised to upper case.
  std::size_t suffix = 0;
  if ((last == 'C' || last == 'U' || last == 'P') && before(1) == 'V' && before(2) == 'C' &&
      !IsLetter(before(3)))
    suffix = 3;
  else if (last == 'V' && before(1) == 'C' && !IsLetter(before(2)))
    suffix = 2;
  else if ((last == 'C' || last == 'U') && !IsLetter(before(1)))
    suffix = 1;
  else
    return 1;
  // "Spot 185 CVU " has end 12 and suffix 3, so everything from index 9 on is replaced, the blank
  // included; target 1 gives "Spot 185 CV".
  name.replace(end - suffix, std::string::npos, cvcstr[target]);
  return 2;
}

// PSImportColor

PSImportColor::~PSImportColor() = default;

// Merges values into the entry. An empty name or rename keeps the present one, origin flags add
// up, and convert and exclude are overwritten. A black of kNoColor means that no colour was given,
// so the present colour stays.
void PSImportColor::SetData(const std::string& newName, const std::string& newRename, unsigned char c,
                            unsigned char m, unsigned char y, unsigned char k, unsigned char origin, bool newConvert,
                            bool newExclude)
{
  if (!newName.empty())
    name = newName;
  if (!newRename.empty())
    rename = newRename;
  originFlags |= origin;
  convert = newConvert;
  exclude = newExclude;
  // The first call alone records the initial state, after the origin has been added; later merges
  // leave it as it is.
  if (!initialised) {
    initialOriginFlags = originFlags;
    initialConvert = convert;
    initialExclude = exclude;
    initialised = true;
  }
  if (k != kNoColor)
    StoreColor(c, m, y, k);
  NotifyModelChanged();
}

// Unlike SetData, this stores the four values as given, without treating kNoColor in k as a
// missing colour.
void PSImportColor::SetColor(unsigned char c, unsigned char m, unsigned char y, unsigned char k)
{
  StoreColor(c, m, y, k);
  NotifyModelChanged();
}

// Recomputes rgb with each change of cmyk so that the two stay in step. It does not notify; the
// callers do so once, after all their changes.
void PSImportColor::StoreColor(unsigned char c, unsigned char m, unsigned char y, unsigned char k)
{
  cmyk[0] = c;
  cmyk[1] = m;
  cmyk[2] = y;
  cmyk[3] = k;
  VelGen::cmykrgb(c, m, y, k, rgb[0], rgb[1], rgb[2]);
}

// PSImportColorList

PSImportColorList::~PSImportColorList() = default;

PSImportColor* PSImportColorList::GetColor(int index) const
{
  // An index outside the rows gives null. The cast below relies on the rows being PSImportColor
  // objects.
  if (index < 0 || index >= GetNumberOfItems())
    return nullptr;
  return static_cast<PSImportColor*>(GetItem(index));
}

void PSImportColorList::InsertColor(int index, std::unique_ptr<PSImportColor> color)
{
  // A null colour is ignored. The index is clamped, so in a list of three, -1 inserts at the front
  // and 99 appends.
  if (!color)
    return;
  InsertItem(std::clamp(index, 0, GetNumberOfItems()), color.release());
}

PSImportColor* PSImportColorList::FindColor(const std::string& name) const
{
  return FindColor(name, false, 0);
}

// An exact match anywhere in the list wins over a suffix match, hence the two passes. The suffix
// pass rewrites a copy of each entry's name to the target suffix, so the name asked for must
// already carry that suffix: with target 1, "Spot 185 CV" finds an entry "Spot 185 CVU".
PSImportColor* PSImportColorList::FindColor(const std::string& name, bool matchSuffixes, int target) const
{
  for (int i = 0; i < GetNumberOfItems(); ++i)
    if (GetColor(i)->name == name)
      return GetColor(i);
  if (!matchSuffixes)
    return nullptr;
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    std::string rewritten = GetColor(i)->name;
    if (pssepcvcchk(rewritten, true, target) == 2 && rewritten == name)
      return GetColor(i);
  }
  return nullptr;
}

// An ignored name is dropped without a message. A known name is merged into its entry in place,
// and a new one goes to the end.
void PSImportColorList::AddColorMapping(const std::string& name, const std::string& rename, unsigned char c,
                                        unsigned char m, unsigned char y, unsigned char k, unsigned char origin,
                                        bool convert, bool exclude)
{
  if (IsIgnoredName(name))
    return;
  if (PSImportColor* found = FindColor(name)) {
    found->SetData(name, rename, c, m, y, k, origin, convert, exclude);
    return;
  }
  auto color = std::make_unique<PSImportColor>();
  color->SetData(name, rename, c, m, y, k, origin, convert, exclude);
  InsertColor(GetNumberOfItems(), std::move(color));
}

bool PSImportColorList::ReadColorList(const VelSys::FileSpec& file)
{
  try {
    return MergeColorListFile(file);
  } catch (const std::bad_alloc&) {
    // The entries merged so far stay, as after a merge cut short.
    VelGen::ShowInfoMessage(4, 1, "The colour list \"" + file.GetPath() + "\" could not be read.");
    return false;
  }
}

// The file is parsed and checked completely before the list is changed, so a file refused here
// leaves the entries as they were. Each refusal shows its own message before returning false.
bool PSImportColorList::MergeColorListFile(const VelSys::FileSpec& file)
{
  Xml::DocumentReader reader;
  if (!file.IsFile() || !reader.parse(Xml::FileSpecInStream(file, kMaxFileSize)) || !reader.getDocument() ||
      !reader.getDocument()->getRoot()) {
    VelGen::ShowInfoMessage(4, 1, "The colour list \"" + file.GetPath() + "\" could not be read.");
    return false;
  }
  // Any root and entry names are read, but an entry always holds its "Name": a document with
  // no such entry (other than an empty colour list) is some other file, and merging its
  // elements would only add nameless rows.
  const Xml::Element& root = *reader.getDocument()->getRoot();
  // These pointers lead into the document held by the reader, which has to stay alive until the
  // mappings are filled.
  std::vector<const Xml::Element*> entries;
  for (const Xml::Element& entry : root.childElements())
    if (entry.getElement("Name") != nullptr)
      entries.push_back(&entry);
  // An empty Colorlist root is accepted and adds nothing, but a Colorlist whose children all lack
  // a Name is refused.
  if (entries.empty() && (root.getName() != "Colorlist" || !root.childElements().empty())) {
    VelGen::ShowInfoMessage(4, 1, "The file \"" + file.GetPath() + "\" is not a colour list.");
    return false;
  }
  std::vector<ColorMapping> mappings;
  mappings.reserve(entries.size());
  bool problem = false;
  for (const Xml::Element* element : entries) {
    const Xml::Element& entry = *element;
    ColorMapping& mapping = mappings.emplace_back();
    mapping.name = ChildText(entry, "Name");
    mapping.rename = ChildText(entry, "Rename");
    if (!problem && (!FitsSeparationName(mapping.name) || !FitsSeparationName(mapping.rename)))
      problem = true;
    // An entry without a colour, or whose colour lacks any of C, M, Y and K, has no colour
    // values: a missing value is no 0.
    const Xml::Element* color = entry.getElement("Color");
    if (color != nullptr
        && std::all_of(std::begin(kColorNames), std::end(kColorNames),
                       [color](const char* name) { return color->getElement(name) != nullptr; }))
      for (int v = 0; v < 4; ++v)
        mapping.cmyk[v] = static_cast<unsigned char>(Xml::toInt(ChildText(*color, kColorNames[v])));
    // Entries from a file count as user-defined, which is what makes the import step store them
    // with its parameters.
    mapping.origin = PSImportColor::kUserDefined;
    // Only the exact text "yes" switches a flag on; a missing element or any other spelling reads
    // as false. SaveColorList writes the same word.
    mapping.convert = ChildText(entry, "Convert") == "yes";
    mapping.exclude = ChildText(entry, "ExcludeConversion") == "yes";
  }
  AddColorMappings(mappings);
  // Names that are too long do not stop the merge; one message is shown after it, however many
  // there were.
  if (problem)
    VelGen::ShowInfoMessage(3, 0, VelSys::Localization::GetString("PSIN/wind/CHECK COLORLIST", "PagoraProcessorUI", ""));
  return true;
}

// Returns one slot per mapping, holding the new entry, or null if the mapping was ignored or
// merged into an existing one.
std::vector<PSImportColor*> PSImportColorList::AddColorMappings(const std::vector<ColorMapping>& mappings)
{
  // The entries FindColor would find, looked up in constant time: the first of each name.
  std::unordered_map<std::string, PSImportColor*> byName;
  // The map keeps the first entry inserted for a name, so later rows with the same name are not
  // touched.
  for (int i = 0; i < GetNumberOfItems(); ++i)
    byName.emplace(GetColor(i)->name, GetColor(i));
  std::vector<PSImportColor*> made(mappings.size(), nullptr);
  std::vector<std::unique_ptr<PSImportColor>> added;
  for (std::size_t i = 0; i < mappings.size(); ++i) {
    const ColorMapping& mapping = mappings[i];
    if (IsIgnoredName(mapping.name))
      continue;
    // New entries are put into the map too, so a name repeated within the mappings is merged into
    // the entry made for its first occurrence.
    const auto [found, isNew] = byName.try_emplace(mapping.name, nullptr);
    if (isNew)
      found->second = made[i] = added.emplace_back(std::make_unique<PSImportColor>()).get();
    found->second->SetData(mapping.name, mapping.rename, mapping.cmyk[0], mapping.cmyk[1], mapping.cmyk[2],
                           mapping.cmyk[3], mapping.origin, mapping.convert, mapping.exclude);
  }
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(added.size());
  for (std::unique_ptr<PSImportColor>& color : added)
    rows.push_back(color.get());
  // All new rows are inserted with one call at the end, already filled by SetData; without new
  // rows there is no insertion at all.
  if (!rows.empty())
    InsertItems(GetNumberOfItems(), rows);
  // The pointers are given up only after the insertion, so the new entries are still freed if
  // collecting the rows throws.
  for (std::unique_ptr<PSImportColor>& color : added)
    static_cast<void>(color.release());
  return made;
}

// Writes all rows, including those merely found in an imported file. Reading the file back marks
// them all as user-defined.
bool PSImportColorList::SaveColorList(const VelSys::FileSpec& file) const
{
  auto root = std::make_unique<Xml::Element>("Colorlist");
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    const PSImportColor* item = GetColor(i);
    Xml::Element* map = root->addElement("ColorMap");
    map->addElement("Name")->setCharData(item->name);
    // An empty rename is left out, and ChildText reads the missing element back as empty.
    if (!item->rename.empty())
      map->addElement("Rename")->setCharData(item->rename);
    Xml::Element* color = map->addElement("Color");
    for (int v = 0; v < 4; ++v)
      color->addElement(kColorNames[v])->setCharData(Xml::toString(static_cast<int>(item->cmyk[v])));
    map->addElement("Convert")->setCharData(item->convert ? "yes" : "no");
    map->addElement("ExcludeConversion")->setCharData(item->exclude ? "yes" : "no");
  }
  Xml::Document document(std::move(root));
  Xml::FileSpecOutStream stream(file);
  if (stream.IsOpen())
    document.toStream(stream);
  // Close is checked because buffered data may fail to reach the disk only then. A stream that
  // never opened ends in the same message.
  if (!stream.IsOpen() || !stream.Close()) {
    const std::string why = stream.GetError().empty() ? "the file cannot be written" : stream.GetError();
    VelGen::ShowInfoMessage(4, 1, "The colour list \"" + file.GetPath() + "\" could not be written: " + why);
    return false;
  }
  return true;
}

} // namespace PagoraProcessor

// The trapping-pair file: a root "TrapDefinitions" holding one "DefinitionN" element per pair
// and, in each, one "SeparationN" element per separation with the children "Color" (four
// percentage attributes), "Name", "From", "To" and "Mix".
#include "Activities/TrappingPairs.h"

#include "VelGenLib/Messages.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/Units.h"
#include "VelSys/Debug.h"
#include "VelSys/FileSpec.h"
#include "VelSys/VelMath.h"
#include "VelXml/DataHolder.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/FileSpecInStream.h"
#include "VelXml/FileSpecOutStream.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_set>

namespace TrappingPairs {

namespace {

const char* const kRootName = "TrapDefinitions";
// A file of a few hundred definitions is a few hundred kilobytes; no real one comes near this.
constexpr std::size_t kMaxFileSize = std::size_t(16) << 20;
const char* const kComponentNames[] = {"Cyan", "Magenta", "Yellow", "Black"};

// A percentage read from the file, clamped to 0..100; what is no number reads as 0.
unsigned short TintOfPercent(double percent)
{
  if (std::isnan(percent))
    percent = 0;
  return static_cast<unsigned short>(VelSys::iround(std::clamp(percent, 0.0, 100.0) * 256.0));
}

// The exclude code is written as 100.01, a text no percentage of 100 % or less gives, and is
// read back from it.
std::string MixText(unsigned short mix)
{
  if (mix == kMixDontCare)
    return "-";
  if (mix == kMixExclude)
    return "100.01";
  return PercentText(mix);
}

// A range as stored: as the pane shows it, but with every bound in the form that reads back as
// the same tint. A range that is not valid is written empty, as before.
std::string RangeText(const PGColorRange& range)
{
  if (!range.isValid())
    return std::string();
  if (range.isDontCare())
    return "-";
  if (range.from == range.to)
    return PercentText(range.from);
  return PercentText(range.from) + ":" + PercentText(range.to);
}

// The mix of a text; false when the text is no number.
bool MixOfText(const std::string& text, unsigned short& mix)
{
  if (text == "-") {
    mix = kMixDontCare;
    return true;
  }
  double value = 0;
  if (VelGen::strtodou(text.c_str(), &value) != 0 || std::isnan(value))
    return false;
  mix = value > 100.005 && value < 100.015 ? kMixExclude : TintOfPercent(value);
  return true;
}

std::string ChildText(const Xml::Element& parent, const char* name)
{
  const Xml::Element* child = parent.getElement(name);
  return child ? child->getCharData() : std::string();
}

void AddTextChild(Xml::Element& parent, const char* name, const std::string& text)
{
  parent.addElement(name)->setCharData(text);
}

std::unique_ptr<Xml::Element> DefinitionsElement(const TrappingPairList& list)
{
  auto root = std::make_unique<Xml::Element>(kRootName);
  for (unsigned long i = 0; i < list.size(); ++i) {
    Xml::Element* definition = root->addElement("Definition" + std::to_string(i + 1));
    const std::vector<TrappingPairSeparation>& separations = list.at(i).getPair().getSeparations();
    for (std::size_t j = 0; j < separations.size(); ++j) {
      const TrappingPairSeparation& separation = separations[j];
      auto element = std::make_unique<Xml::Element>("Separation" + std::to_string(j + 1));
      Xml::Element* color = element->addElement("Color");
      const PGCMYKColor& value = separation.getColor();
      const unsigned short components[] = {value.cyan, value.magenta, value.yellow, value.black};
      for (int c = 0; c < 4; ++c)
        color->setAttribute(kComponentNames[c], PercentText(components[c]));
      const std::string from = RangeText(separation.getFrom());
      const std::string to = RangeText(separation.getTo());
      AddTextChild(*element, "Name", separation.getName());
      AddTextChild(*element, "From", from);
      AddTextChild(*element, "To", to);
      AddTextChild(*element, "Mix", MixText(separation.getMix()));
      definition->addChild(std::move(element));
    }
  }
  return root;
}

// Reads the "From" or "To" range of a separation into separation k; a separation without one
// keeps don't care. False, after telling the user, when the text gives no valid range: read as
// don't care, the pair would trap what its file never asked for.
bool ReadRange(TrappingPair& pair, unsigned long k, const Xml::Element& separation, const char* name,
               const std::string& path)
{
  const Xml::Element* element = separation.getElement(name);
  if (element == nullptr)
    return true;
  const std::string text = element->getCharData();
  const bool from = std::string_view(name) == "From";
  PGColorRange range;
  if (range.convertToRange(text) != 0 || !range.isValid()) {
    VelGen::message(4, 1, "The trapping pair file \"" + path + "\" could not be read: the " +
                             (from ? "from" : "to") + " range \"" + text +
                             "\" of the separation \"" + ChildText(separation, "Name") + "\" is not a range.");
    return false;
  }
  if (from)
    pair.setFromAt(k, range);
  else
    pair.setToAt(k, range);
  return true;
}

// A name as separations compare them: ASCII letters in either case are the same, and a name
// ends at its first NUL.
std::string FoldedName(const std::string& name)
{
  std::string folded(name.c_str());
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c + 32);
  return folded;
}

// Adds a separation of that name unless the pair has one of the name, as addSeparation does,
// but in constant time: `names` holds the folded names of the pair's separations and is emptied
// when a new (empty) pair begins. A name met before leaves its separation missing.
void AddSeparationOnce(TrappingPair& pair, std::unordered_set<std::string>& names, const std::string& name)
{
  if (pair.countSeparations() == 0)
    names.clear();
  if (names.insert(FoldedName(name)).second)
    pair.appendNamedSeparation(name);
}

// The definitions of a parsed document; false, after telling the user, when the document is no
// trapping-pair file or holds a separation that is not valid.
bool ReadDefinitions(const Xml::Element& root, const std::string& path, TrappingPairList& definitions)
{
  std::unordered_set<std::string> names;
  if (root.getName() != kRootName) {
    VelGen::message(4, 1, "Not a valid trapping pair xml file");
    return false;
  }
  for (const Xml::Element& definition : root.childElements()) {
    TrappingPair pair;
    std::size_t k = 0;
    for (const Xml::Element& separation : definition.childElements()) {
      AddSeparationOnce(pair, names, ChildText(separation, "Name"));
      unsigned short components[4] = {0, 0, 0, 0};
      if (const Xml::Element* color = separation.getElement("Color")) {
        for (int c = 0; c < 4; ++c) {
          const Xml::DataHolder* value = color->getAttributeValue(kComponentNames[c]);
          components[c] = value ? TintOfPercent(value->toDouble()) : 0;
        }
      }
      pair.setColorAt(k, components[0], components[1], components[2], components[3]);
      if (!ReadRange(pair, k, separation, "From", path) || !ReadRange(pair, k, separation, "To", path))
        return false;
      // A missing "Mix" reads as 0 %, as it always has; a "Mix" that is no number refuses the file.
      const Xml::Element* mixElement = separation.getElement("Mix");
      const std::string mixText = mixElement ? mixElement->getCharData() : std::string();
      unsigned short mix = 0;
      if (mixElement && !MixOfText(mixText, mix)) {
        VelGen::message(4, 1, "The trapping pair file \"" + path + "\" could not be read: the mix \"" + mixText + "\" of the separation \""
                                + ChildText(separation, "Name") + "\" is not a number.");
        return false;
      }
      pair.setMixAt(k, mix);
      if (!pair.separationIsValid(k)) {
        VelGen::message(4, 1, "invalid separation in trap definitions");
        return false;
      }
      ++k;
    }
    definitions.addEntry(pair);
  }
  return true;
}

// The definitions of the file; false, after telling the user, when it cannot be used.
bool ReadDefinitionsFile(const VelSys::FileSpec& file, TrappingPairList& definitions)
{
  const auto refuse = [&] {
    VelGen::message(4, 1, "The trapping pair file \"" + file.GetPath() + "\" could not be read.");
    return false;
  };
  try {
    Xml::FileSpecInStream stream(file, kMaxFileSize);
    Xml::DocumentReader reader;
    if (stream.IsAtEnd() || !reader.parse(stream) || !reader.getDocument() || !reader.getDocument()->getRoot())
      return refuse();
    return ReadDefinitions(*reader.getDocument()->getRoot(), file.GetPath(), definitions);
  } catch (const std::bad_alloc&) {
    definitions.clear();
    return refuse();
  }
}

} // namespace

int TrappingPairList::saveAsXML(const VelSys::FileSpec& file) const
{
  Xml::Document document(DefinitionsElement(*this));
  Xml::FileSpecOutStream stream(file);
  if (stream.IsOpen())
    document.toStream(stream);
  if (!stream.IsOpen() || !stream.Close()) {
    const std::string why = stream.GetError().empty() ? "the file cannot be written" : stream.GetError();
    VelSys::debug("trapping pair file not written: %s", why.c_str());
    VelGen::message(4, 1, "The trapping pair file \"" + file.GetPath() + "\" could not be written: " + why);
    return 1;
  }
  return 0;
}

int TrappingPairList::loadFromXML(const VelSys::FileSpec& file)
{
  TrappingPairList definitions;
  if (!ReadDefinitionsFile(file, definitions))
    return 1;
  mElements.swap(definitions.mElements);
  return 0;
}

int TrappingPairList::mergeFromXML(const VelSys::FileSpec& file)
{
  TrappingPairList definitions;
  if (!ReadDefinitionsFile(file, definitions))
    return 1;
  mElements.transfer(mElements.end(), definitions.mElements);
  return 0;
}

} // namespace TrappingPairs

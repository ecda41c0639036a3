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

namespace PagoraProcessor {

namespace {

// The longest separation name, in 16-bit units.
constexpr std::size_t kMaxNameUnits = 1023;

const char* const kColorNames[] = {"C", "M", "Y", "K"};

std::string ChildText(const Xml::Element& parent, const char* name)
{
  const Xml::Element* child = parent.getElement(name);
  return child ? child->getCharData() : std::string();
}

bool FitsSeparationName(const std::string& name)
{
  return name.empty() || VelSys::Uni16StringFromUTF8(name).size() <= kMaxNameUnits;
}

} // namespace

// PSImportColor

PSImportColor::~PSImportColor() = default;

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
  if (!initialised) {
    initialOriginFlags = originFlags;
    initialConvert = convert;
    initialExclude = exclude;
    initialised = true;
  }
  if (k == kNoColor)
    return;
  SetColor(c, m, y, k);
}

void PSImportColor::SetColor(unsigned char c, unsigned char m, unsigned char y, unsigned char k)
{
  cmyk[0] = c;
  cmyk[1] = m;
  cmyk[2] = y;
  cmyk[3] = k;
  VelGen::cmykrgb(c, m, y, k, rgb[0], rgb[1], rgb[2]);
  NotifyModelChanged();
}

// PSImportColorList

PSImportColorList::~PSImportColorList() = default;

PSImportColor* PSImportColorList::GetItem(std::size_t index) const
{
  return index < mItems.size() ? mItems[index].get() : nullptr;
}

void PSImportColorList::InsertItem(std::size_t index, std::unique_ptr<PSImportColor> color)
{
  if (!color)
    return;
  mItems.insert(mItems.begin() + static_cast<long>(std::min(index, mItems.size())), std::move(color));
}

PSImportColor* PSImportColorList::FindColor(const std::string& name) const
{
  for (const auto& item : mItems)
    if (item->name == name)
      return item.get();
  return nullptr;
}

void PSImportColorList::AddColorMapping(const std::string& name, const std::string& rename, unsigned char c,
                                        unsigned char m, unsigned char y, unsigned char k, unsigned char origin,
                                        bool convert, bool exclude)
{
  if (name.find("registration") != std::string::npos || name.find("Registration") != std::string::npos)
    return;
  if (name == "All" || name == "None")
    return;
  if (PSImportColor* found = FindColor(name)) {
    found->SetData(name, rename, c, m, y, k, origin, convert, exclude);
    return;
  }
  auto color = std::make_unique<PSImportColor>();
  color->SetData(name, rename, c, m, y, k, origin, convert, exclude);
  InsertItem(GetNumberOfItems(), std::move(color));
}

bool PSImportColorList::ReadColorList(const VelSys::FileSpec& file)
{
  Xml::DocumentReader reader;
  if (!file.IsFile() || !reader.parse(Xml::FileSpecInStream(file)) || !reader.getDocument() ||
      !reader.getDocument()->getRoot()) {
    VelGen::ShowInfoMessage(4, 1, "The colour list \"" + file.GetPath() + "\" could not be read.");
    return false;
  }
  const Xml::Element& root = *reader.getDocument()->getRoot();
  bool problem = false;
  for (const Xml::Element& entry : root.childElements()) {
    const std::string name = ChildText(entry, "Name");
    const std::string rename = ChildText(entry, "Rename");
    if (!problem && (!FitsSeparationName(name) || !FitsSeparationName(rename)))
      problem = true;
    // An entry without a colour has no colour values.
    unsigned char values[4] = {0, 0, 0, PSImportColor::kNoColor};
    if (const Xml::Element* color = entry.getElement("Color"))
      for (int v = 0; v < 4; ++v)
        values[v] = static_cast<unsigned char>(Xml::toInt(ChildText(*color, kColorNames[v])));
    AddColorMapping(name, rename, values[0], values[1], values[2], values[3], PSImportColor::kUserDefined,
                    ChildText(entry, "Convert") == "yes", ChildText(entry, "ExcludeConversion") == "yes");
  }
  if (problem)
    VelGen::ShowInfoMessage(3, 0, VelSys::Localization::GetString("PSIN/wind/CHECK COLORLIST", "PagoraProcessorUI", ""));
  return true;
}

bool PSImportColorList::SaveColorList(const VelSys::FileSpec& file) const
{
  auto root = std::make_unique<Xml::Element>("Colorlist");
  for (const auto& item : mItems) {
    Xml::Element* map = root->addElement("ColorMap");
    map->addElement("Name")->setCharData(item->name);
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
  if (!stream.IsOpen() || !stream.Close()) {
    VelGen::ShowInfoMessage(4, 1, "The colour list \"" + file.GetPath() + "\" could not be written.");
    return false;
  }
  return true;
}

} // namespace PagoraProcessor

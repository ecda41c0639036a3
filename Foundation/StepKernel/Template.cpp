#include "StepKernel/Template.h"

#include "KVF/KVFFramework.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "VelXml/Element.h"

namespace StepKernel {

Template::Template(std::string defaultName, bool nameOnly, bool keepFlag)
  : mDefaultName(defaultName), mName(std::move(defaultName)), mNameOnly(nameOnly), mKeepFlag(keepFlag)
{
}

Template::Template(const Template& other)
  : BasicActionPreference(other),
    VelSys::Broadcaster(other),
    mDefaultName(other.mDefaultName),
    mName(other.mName),
    mNameOnly(other.mNameOnly),
    mKeepFlag(other.mKeepFlag),
    mNameLabel(other.mNameLabel),
    mFolder(other.mFolder)
{
}

Template& Template::operator=(const Template& other)
{
  if (this == &other)
    return *this;
  mDefaultName = other.mDefaultName;
  mNameOnly = other.mNameOnly;
  mKeepFlag = other.mKeepFlag;
  mNameLabel = other.mNameLabel;
  mFolder = other.mFolder;
  SetTemplateName(other.mName);
  return *this;
}

Template::~Template() = default;

void Template::SetTemplateName(const std::string& name)
{
  if (name == mName)
    return;
  mName = name;
  DoSendMessage(kModelChangedMessage);
}

void Template::SetupDefault()
{
  mFolder.Reset();
  SetTemplateName(mDefaultName);
}

bool Template::SaveToXml(Xml::Element& element, const XMLParameterFilter*) const
{
  element.setAttribute("Type", "Template");
  Xml::Element& name = *element.addElement("Preference");
  name.setAttribute("Key", KVFFramework::KeyTypeToString(static_cast<uint32_t>(kNamePart)));
  name.setAttribute("Name", "TemplateName");
  WritePWSDatumToXml(name, PWSDatum(mName));
  if (!mNameOnly || !mFolder.IsEmpty()) {
    Xml::Element& folder = *element.addElement("Preference");
    folder.setAttribute("Key", KVFFramework::KeyTypeToString(static_cast<uint32_t>(kFolderPart)));
    folder.setAttribute("Name", "Folder");
    mFolder.SaveToXml(folder, nullptr);
  }
  return true;
}

bool Template::ReadFromXml(const Xml::Element& element)
{
  for (const Xml::Element& child : element.childElements()) {
    const Xml::DataHolder* key = child.getAttributeValue("Key");
    const Xml::DataHolder* type = child.getAttributeValue("Type");
    if (child.getName() != "Preference" || !key || !type)
      continue;
    const auto part = static_cast<int32_t>(KVFFramework::StringToKeyType(key->toString()));
    PWSDatum datum;
    if (part == kNamePart && type->toString() == "Text" && ReadPWSDatumFromXml(child, datum))
      SetTemplateName(datum.GetString());
    else if (part == kFolderPart && type->toString() == "File")
      mFolder.ReadFromXml(child);
  }
  return true;
}

void Template::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSRecord record;
  record.SetKey(static_cast<uint32_t>(kNamePart), PWSDatum(mName));
  record.SetKey(static_cast<uint32_t>(kFolderPart), PWSDatum(mFolder.GetURL().GetURLString()));
  datum = record;
}

void Template::ReadFromPWSDatum(const PWSDatum& datum)
{
  const PWSRecord record(datum);
  if (const PWSDatum* name = record.GetKey(static_cast<uint32_t>(kNamePart)); name && name->GetDataType() == PWSDatum::kText)
    SetTemplateName(name->GetString());
  if (const PWSDatum* folder = record.GetKey(static_cast<uint32_t>(kFolderPart)))
    mFolder.ReadFromPWSDatum(*folder);
}

} // namespace StepKernel

#include "Framework/FolderList.h"

#include "StepKernel/ListItemIdentity.h"
#include "VelXml/Element.h"

#include <string>

namespace PagoraProcessor {

FolderList::~FolderList() = default;

bool FolderList::SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const
{
  StepKernel::BasicActionPreference::SaveToXml(element, filter);
  element.setAttribute("Type", "List");
  for (std::size_t i = 0; i < mFolders.size(); ++i) {
    Xml::Element* child = element.addElement("Preference");
    child->setAttribute("Key", std::to_string(i + 1));
    mFolders[i].SaveToXml(*child, nullptr);
    StepKernel::ListItemRecorder::NoteWritten(*child, mItemIds[i]);
  }
  return true;
}

bool FolderList::ReadFromXml(const Xml::Element& element)
{
  Clear();
  StepKernel::BasicActionPreference::ReadFromXml(element);
  for (const Xml::Element& preference : element.elements("Preference")) {
    const Xml::Element* child = &preference;
    const Xml::DataHolder* type = child->getAttributeValue("Type");
    // The states of the list's parts, which the parameter reads: no folder.
    if (type && type->toString() == "SubKey")
      continue;
    if (mUnwrapRecords && type && type->toString() == "Record") {
      if (const Xml::Element* inner = child->getElement("Preference"))
        child = inner;
    }
    StepKernel::FileProperty folder;
    folder.ReadFromXml(*child);
    AddFolder(folder, StepKernel::ListItemRecorder::NoteRead(preference));
  }
  return true;
}

} // namespace PagoraProcessor

#pragma once
// A list parameter of folder references, stored as a "List" element whose "Preference"
// children ("Key" "1", "2", ...) each hold one folder in the file-property form. The font
// folders and the picture root folders are such lists. Never exchanged as a value tree.
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/Properties.h"

#include <vector>

namespace PagoraProcessor {

class FolderList : public StepKernel::BasicActionPreference {
public:
  // `unwrapRecords`: a child of "Type" "Record" holds its folder in its first "Preference"
  // child (a form older files carry); otherwise the folder is read from the child itself.
  explicit FolderList(bool unwrapRecords) : mUnwrapRecords(unwrapRecords) {}
  ~FolderList() override;

  std::vector<StepKernel::FileProperty>& GetFolders() { return mFolders; }
  const std::vector<StepKernel::FileProperty>& GetFolders() const { return mFolders; }
  void Clear() { mFolders.clear(); }
  void AddFolder(const VelSys::FileSpecURL& url) { mFolders.emplace_back(url); }

  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override;
  // Replaces the folders by those of the element's "Preference" children, in order; other
  // children are skipped.
  bool ReadFromXml(const Xml::Element& element) override;
  void SaveToPWSDatum(PWSDatum&) const override {}
  void ReadFromPWSDatum(const PWSDatum&) override {}

private:
  bool mUnwrapRecords;
  std::vector<StepKernel::FileProperty> mFolders;
};

// The folders where the processor looks for placed pictures ('PicF').
class PictureRootFolderList : public FolderList {
public:
  PictureRootFolderList() : FolderList(false) {}
  // No folders.
  void SetupDefaults() { Clear(); }
  void AddRootFolder(const VelSys::FileSpecURL& url) { AddFolder(url); }
};

} // namespace PagoraProcessor

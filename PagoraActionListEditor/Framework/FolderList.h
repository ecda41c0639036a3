#pragma once
// A list parameter of folder references, stored as a "List" element whose "Preference"
// children ("Key" "1", "2", ...) each hold one folder in the file-property form. The font
// folders and the picture root folders are such lists. Never exchanged as a value tree.
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/Properties.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

class FolderList : public StepKernel::BasicActionPreference {
public:
  // `unwrapRecords`: a child of "Type" "Record" holds its folder in its first "Preference"
  // child (a form older files carry); otherwise the folder is read from the child itself.
  explicit FolderList(bool unwrapRecords) : mUnwrapRecords(unwrapRecords) {}
  ~FolderList() override;

  const std::vector<StepKernel::FileProperty>& GetFolders() const { return mFolders; }
  // By folder, in their order: the stored item each was read as (StepKernel/ListItemIdentity.h),
  // 0 for one added.
  const std::vector<uint64_t>& GetItemIds() const { return mItemIds; }
  void Clear()
  {
    mFolders.clear();
    mItemIds.clear();
  }
  void AddFolder(const VelSys::FileSpecURL& url) { AddFolder(StepKernel::FileProperty(url)); }
  void AddFolder(const StepKernel::FileProperty& folder, uint64_t itemId = 0)
  {
    mFolders.push_back(folder);
    mItemIds.push_back(itemId);
  }

  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter* filter) const override;
  // Replaces the folders by those of the element's "Preference" children, in order; other
  // children are skipped.
  bool ReadFromXml(const Xml::Element& element) override;
  void SaveToPWSDatum(PWSDatum&) const override {}
  void ReadFromPWSDatum(const PWSDatum&) override {}

private:
  bool mUnwrapRecords;
  std::vector<StepKernel::FileProperty> mFolders;
  std::vector<uint64_t> mItemIds;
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

#pragma once
// Two list parameters of folder-path pairs for the pictures placed in an opened document:
// client and server views of one folder, and OPI folders with the folders that replace them.
// Both are stored as a list of records of two 8-bit texts, one record per pair in user order;
// empty paths and duplicates are kept. The twins share this file.
#include "StepKernel/ListProperty.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PagoraProcessor {

class PictureFolderMappingList : public StepKernel::ListProperty {
public:
  struct FolderMapping {
    std::string clientFolder; // UTF-8
    std::string serverFolder; // UTF-8
    uint64_t itemId = 0;      // the stored item it was read as (StepKernel/ListItemIdentity.h)
    // The folders alone.
    bool operator==(const FolderMapping& other) const
    {
      return clientFolder == other.clientFolder && serverFolder == other.serverFolder;
    }
  };

  PictureFolderMappingList();
  ~PictureFolderMappingList() override;

  void Clear();
  std::vector<FolderMapping>& GetMappings() { return mMappings; }
  const std::vector<FolderMapping>& GetMappings() const { return mMappings; }

  // Records of 'Pcli' and 'Pser'.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Replaces the pairs; a value that is not a list gives none.
  void ReadFromPWSDatum(const PWSDatum& datum) override;

private:
  std::vector<FolderMapping> mMappings;
};

class PictureOPIFolderList : public StepKernel::ListProperty {
public:
  struct FolderReplacement {
    std::string originalFolder; // as the document names it, UTF-8
    std::string finalFolder;    // UTF-8
    uint64_t itemId = 0;        // the stored item it was read as
    bool operator==(const FolderReplacement& other) const
    {
      return originalFolder == other.originalFolder && finalFolder == other.finalFolder;
    }
  };

  PictureOPIFolderList();
  ~PictureOPIFolderList() override;

  void Clear();
  std::vector<FolderReplacement>& GetReplacements() { return mReplacements; }
  const std::vector<FolderReplacement>& GetReplacements() const { return mReplacements; }

  // Records of 'OriF' and 'FinF'.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Replaces the pairs; a value that is not a list gives none.
  void ReadFromPWSDatum(const PWSDatum& datum) override;

private:
  std::vector<FolderReplacement> mReplacements;
};

} // namespace PagoraProcessor

#pragma once
// Two list parameters of folder-path pairs for the pictures placed in an opened document:
// client and server views of one folder, and OPI folders with the folders that replace them.
// Both are stored as a list of records of two 8-bit texts, one record per pair in user order;
// empty paths and duplicates are kept. The twins share this file.
#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace PagoraProcessor {

// What the twins share: their pairs, and what of them was touched (StepKernel::ListProperty::
// TakeTouches): the whole for a reference to the pairs handed out, for clearing or reading, one
// pair for SetPair, the pairs from a row on for SetPairsFrom and a row taken out for RemovePair.
template <class Pair>
class FolderPairList : public StepKernel::ListProperty {
public:
  using ListProperty::ListProperty;

  std::size_t CountPairs() const { return mPairs.size(); }
  const Pair& GetPair(std::size_t index) const { return mPairs.at(index); }
  // Touches the pair only when it changes (its folders or the stored item it stands for).
  void SetPair(std::size_t index, Pair pair)
  {
    Pair& held = mPairs.at(index);
    if (held == pair && held.itemId == pair.itemId)
      return;
    mTouches.TouchItem(&held);
    held = std::move(pair);
  }
  void SetPairs(std::vector<Pair> pairs) { TouchedPairs() = std::move(pairs); }
  // The pairs from `row` on become `pairs`; those before stay as they are. Pairs as they were
  // touch nothing.
  void SetPairsFrom(std::size_t row, std::vector<Pair> pairs)
  {
    if (row > mPairs.size()) {
      SetPairs(std::move(pairs));
      return;
    }
    bool same = mPairs.size() - row == pairs.size();
    for (std::size_t i = 0; same && i < pairs.size(); ++i)
      same = mPairs[row + i] == pairs[i] && mPairs[row + i].itemId == pairs[i].itemId;
    if (same)
      return;
    mPairs.erase(mPairs.begin() + static_cast<std::ptrdiff_t>(row), mPairs.end());
    for (Pair& pair : pairs)
      mPairs.push_back(std::move(pair));
    mTouches.TouchRowsFrom(static_cast<int32_t>(row));
  }
  // The pair at `index` goes; those after it move up, untouched.
  void RemovePair(std::size_t index)
  {
    mPairs.erase(mPairs.begin() + static_cast<std::ptrdiff_t>(index));
    mTouches.TouchRowRemoved(static_cast<int32_t>(index));
  }
  int32_t CountWrittenItems() const override { return static_cast<int32_t>(mPairs.size()); }
  // An item at a time, without a copy of the whole list (WriteItemsToXml).
  bool SaveToXml(Xml::Element& element, const StepKernel::XMLParameterFilter*) const override
  {
    WriteItemsToXml(element, CountWrittenItems());
    return true;
  }
  bool KnowsTouches() const override { return true; }
  Touches TakeTouches() override
  {
    return mTouches.Take(static_cast<int32_t>(mPairs.size()), [this](int32_t row) -> const void* { return &mPairs[row]; });
  }

protected:
  void ReleaseWrittenItem(int32_t position) const override
  {
    // Once written the list is dropped: its folders need not stay.
    const_cast<Pair&>(mPairs[static_cast<std::size_t>(position)]) = Pair();
  }
  std::vector<Pair>& TouchedPairs()
  {
    mTouches.TouchWhole();
    return mPairs;
  }

  std::vector<Pair> mPairs;

private:
  StepKernel::ItemTouches mTouches;
};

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

struct FolderReplacement {
  std::string originalFolder; // as the document names it, UTF-8
  std::string finalFolder;    // UTF-8
  uint64_t itemId = 0;        // the stored item it was read as
  bool operator==(const FolderReplacement& other) const
  {
    return originalFolder == other.originalFolder && finalFolder == other.finalFolder;
  }
};

class PictureFolderMappingList : public FolderPairList<FolderMapping> {
public:
  using FolderMapping = PagoraProcessor::FolderMapping;

  PictureFolderMappingList();
  ~PictureFolderMappingList() override;

  void Clear();
  std::vector<FolderMapping>& GetMappings() { return TouchedPairs(); }
  const std::vector<FolderMapping>& GetMappings() const { return mPairs; }

  // Records of 'Pcli' and 'Pser'.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Replaces the pairs; a value that is not a list gives none.
  void ReadFromPWSDatum(const PWSDatum& datum) override;
  void WriteItemToXml(int32_t position, Xml::Element& item) const override;
};

class PictureOPIFolderList : public FolderPairList<FolderReplacement> {
public:
  using FolderReplacement = PagoraProcessor::FolderReplacement;

  PictureOPIFolderList();
  ~PictureOPIFolderList() override;

  void Clear();
  std::vector<FolderReplacement>& GetReplacements() { return TouchedPairs(); }
  const std::vector<FolderReplacement>& GetReplacements() const { return mPairs; }

  // Records of 'OriF' and 'FinF'.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Replaces the pairs; a value that is not a list gives none.
  void ReadFromPWSDatum(const PWSDatum& datum) override;
  void WriteItemToXml(int32_t position, Xml::Element& item) const override;
};

} // namespace PagoraProcessor

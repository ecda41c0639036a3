#pragma once
// Two-column list editors of folder pairs: client and server folders of the picture folder
// mapping, original and final folders of the OPI folder replacement. They edit rows of their
// own; the list parameter changes only when the owner saves (on OK or on commit).
#include "PanelKitLib/DynamicListPane.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Halix {
class TouchedListModel;
}
namespace PagoraProcessor {
class PictureFolderMappingList;
class PictureOPIFolderList;
} // namespace PagoraProcessor

// The twins differ only in titles, rows and list; this is what they share.
class FolderPairPane : public Halix::DynamicListPane {
public:
  ~FolderPairPane() override;

  int GetNumberOfRows() const;
  // The row's two texts.
  std::pair<Uni16String, Uni16String> GetRow(int index) const;
  // What editing a cell does: the text through the column's convertor, then the row's 'modc'.
  void SetRowText(int index, int column, const Uni16String& text);

protected:
  FolderPairPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link,
                 std::pair<Uni16String, Uni16String> defaults, const char* firstTitle, const char* secondTitle);
  // A row's texts with the stored item it was read as (StepKernel/ListItemIdentity.h); 0 for a
  // row added.
  struct Pair {
    std::string first;
    std::string second;
    uint64_t itemId = 0;
  };
  void LoadPairs(const std::vector<Pair>& pairs);
  std::vector<Pair> SavePairs() const;
  Pair GetPair(int index) const;
  // Saves into the list what the rows changed since the last load or save: every row once the
  // rows themselves changed (or the list holds another number of pairs), else the rows taken
  // out, the rows edited and the rows added at or taken from the end.
  template <class List, class ListPair>
  void SaveTouchedPairs(List& list) const;
  // A row of the two default texts at the end.
  void AddItemSelf() override;

private:
  std::pair<Uni16String, Uni16String> mDefaults;
  std::unique_ptr<Halix::TouchedListModel> mRows;
};

class FolderMappingPane : public FolderPairPane {
public:
  FolderMappingPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link,
                    std::pair<Uni16String, Uni16String> defaults);
  void LoadMappings(const PagoraProcessor::PictureFolderMappingList& list);
  void SaveMappings(PagoraProcessor::PictureFolderMappingList& list) const;
};

class FolderReplacementPane : public FolderPairPane {
public:
  FolderReplacementPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link,
                        std::pair<Uni16String, Uni16String> defaults);
  void LoadReplacements(const PagoraProcessor::PictureOPIFolderList& list);
  void SaveReplacements(PagoraProcessor::PictureOPIFolderList& list) const;
};

#include "Framework/FolderMappingPanes.h"

#include "Framework/PictureFolderMappingList.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "VelSys/Localization.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "PanelKitLib/TouchedListModel.h"

namespace {

// One folder pair of the pane.
class FolderPairRow : public VelUI::VelUIModel {
public:
  FolderPairRow(Uni16String first, Uni16String second) : mFirst(std::move(first)), mSecond(std::move(second)) {}
  Uni16String mFirst;
  Uni16String mSecond;
  uint64_t mItemId = 0;
};

// One of the two texts of a row, shown (and edited) with the password of a URL masked; storing
// keeps the password where the edit left its mask, and sends the row's 'modc'.
class FolderPairConvertor : public VelUI::VelUIStringConvertor {
public:
  explicit FolderPairConvertor(bool second) : mSecond(second) {}
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* row = dynamic_cast<const FolderPairRow*>(&model);
    if (row == nullptr)
      return Uni16String();
    return VelSys::MaskUrlPasswordInValue(mSecond ? row->mSecond : row->mFirst);
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    auto* row = dynamic_cast<FolderPairRow*>(&model);
    if (row == nullptr)
      return;
    Uni16String& stored = mSecond ? row->mSecond : row->mFirst;
    stored = VelSys::KeepMaskedUrlPasswords(text, stored);
    row->NotifyModelChanged();
  }

private:
  bool mSecond;
};

} // namespace

FolderPairPane::FolderPairPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link,
                               std::pair<Uni16String, Uni16String> defaults, const char* firstTitle,
                               const char* secondTitle)
    : Halix::DynamicListPane(parent, true, link), mDefaults(std::move(defaults)),
      mRows(std::make_unique<Halix::TouchedListModel>(true, true))
{
  auto title = [](const char* key) { return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string()); };
  Halix::PaneListView& view = *GetListView();
  view.SetNumberOfColumns(2);
  view.SetColumnName(0, title(firstTitle));
  view.SetColumnName(1, title(secondTitle));
  view.SetShowHeader(true);
  view.SetColumnProportion(0, 1);
  view.SetColumnProportion(1, 1);
  view.SetRenderer(0, new Halix::StringViewRenderer(new FolderPairConvertor(false), nullptr));
  view.SetRenderer(1, new Halix::StringViewRenderer(new FolderPairConvertor(true), nullptr));
  view.GetFrame()->SetPreferedSize(0, static_cast<unsigned int>(3 * view.GetRowHeight()));
  view.SetInnerDragAndDropEnabled(true);
  view.SetAcceptDrops(true);
  SetListModel(mRows.get());
}

FolderPairPane::~FolderPairPane()
{
  // The view must let go of the rows before they go.
  SetListModel(nullptr);
}

int FolderPairPane::GetNumberOfRows() const { return mRows->GetNumberOfItems(); }

std::pair<Uni16String, Uni16String> FolderPairPane::GetRow(int index) const
{
  const auto& row = dynamic_cast<const FolderPairRow&>(*mRows->GetItem(index));
  return {row.mFirst, row.mSecond};
}

void FolderPairPane::SetRowText(int index, int column, const Uni16String& text)
{
  FolderPairConvertor(column == 1).SetString(*mRows->GetItem(index), text);
}

void FolderPairPane::LoadPairs(const std::vector<Pair>& pairs)
{
  mRows->Clear();
  // One insertion: the view lays its rows out once.
  std::vector<VelUI::VelUIModel*> rows;
  rows.reserve(pairs.size());
  for (const Pair& pair : pairs) {
    auto* row = new FolderPairRow(VelSys::Uni16StringFromUTF8(pair.first), VelSys::Uni16StringFromUTF8(pair.second));
    row->mItemId = pair.itemId;
    rows.push_back(row);
  }
  mRows->InsertItems(0, rows);
  // The rows are the list's pairs: a save writes only what changes them from here on.
  mRows->TakeRowTouches();
}

FolderPairPane::Pair FolderPairPane::GetPair(int index) const
{
  const auto& row = dynamic_cast<const FolderPairRow&>(*mRows->GetItem(index));
  return {VelSys::UTF8FromUni16String(row.mFirst), VelSys::UTF8FromUni16String(row.mSecond), row.mItemId};
}

std::vector<FolderPairPane::Pair> FolderPairPane::SavePairs() const
{
  std::vector<Pair> pairs;
  pairs.reserve(static_cast<std::size_t>(mRows->GetNumberOfItems()));
  for (int i = 0; i < mRows->GetNumberOfItems(); ++i)
    pairs.push_back(GetPair(i));
  return pairs;
}

template <class List, class ListPair>
void FolderPairPane::SaveTouchedPairs(List& list) const
{
  const StepKernel::ListProperty::Touches touches = mRows->TakeRowTouches();
  // Rows taken out go from the list at the same places, as long as the list has them.
  std::size_t pairsLeft = list.CountPairs();
  bool placed = !touches.whole;
  for (std::size_t i = 0; placed && i < touches.removed.size(); ++i) {
    placed = touches.removed[i] >= 0 && static_cast<std::size_t>(touches.removed[i]) < pairsLeft;
    --pairsLeft;
  }
  // Rows added at the end or taken from it: the pairs from there on.
  const int rows = mRows->GetNumberOfItems();
  const bool tail = placed && touches.newFrom >= 0 && touches.newFrom <= rows &&
                    static_cast<std::size_t>(touches.newFrom) <= pairsLeft;
  if (!placed || (!tail && pairsLeft != static_cast<std::size_t>(rows))) {
    std::vector<ListPair> pairs;
    for (auto& [first, second, itemId] : SavePairs())
      pairs.push_back({first, second, itemId});
    // Pairs as they were are no change.
    bool same = pairs.size() == list.CountPairs();
    for (std::size_t i = 0; same && i < pairs.size(); ++i)
      same = pairs[i] == list.GetPair(i) && pairs[i].itemId == list.GetPair(i).itemId;
    if (!same)
      list.SetPairs(std::move(pairs));
    return;
  }
  for (int32_t row : touches.removed)
    list.RemovePair(static_cast<std::size_t>(row));
  for (int32_t row : touches.items) {
    Pair pair = GetPair(row);
    list.SetPair(static_cast<std::size_t>(row), {std::move(pair.first), std::move(pair.second), pair.itemId});
  }
  if (tail) {
    std::vector<ListPair> pairs;
    for (int row = touches.newFrom; row < rows; ++row) {
      Pair pair = GetPair(row);
      pairs.push_back({std::move(pair.first), std::move(pair.second), pair.itemId});
    }
    list.SetPairsFrom(static_cast<std::size_t>(touches.newFrom), std::move(pairs));
  }
}

void FolderPairPane::AddItemSelf()
{
  mRows->InsertItem(mRows->GetNumberOfItems(), new FolderPairRow(mDefaults.first, mDefaults.second));
}

FolderMappingPane::FolderMappingPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link,
                                     std::pair<Uni16String, Uni16String> defaults)
    : FolderPairPane(parent, link, std::move(defaults), "FOLDERMAPPING/ON_CLIENT", "FOLDERMAPPING/ON_SERVER")
{
}

void FolderMappingPane::LoadMappings(const PagoraProcessor::PictureFolderMappingList& list)
{
  std::vector<Pair> pairs;
  for (const auto& mapping : list.GetMappings())
    pairs.push_back({mapping.clientFolder, mapping.serverFolder, mapping.itemId});
  LoadPairs(pairs);
}

void FolderMappingPane::SaveMappings(PagoraProcessor::PictureFolderMappingList& list) const
{
  SaveTouchedPairs<PagoraProcessor::PictureFolderMappingList, PagoraProcessor::FolderMapping>(list);
}

FolderReplacementPane::FolderReplacementPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link,
                                             std::pair<Uni16String, Uni16String> defaults)
    : FolderPairPane(parent, link, std::move(defaults), "FOLDERREPLACEMENT/ORIGINAL FOLDER",
                     "FOLDERREPLACEMENT/FINAL FOLDER")
{
}

void FolderReplacementPane::LoadReplacements(const PagoraProcessor::PictureOPIFolderList& list)
{
  std::vector<Pair> pairs;
  for (const auto& replacement : list.GetReplacements())
    pairs.push_back({replacement.originalFolder, replacement.finalFolder, replacement.itemId});
  LoadPairs(pairs);
}

void FolderReplacementPane::SaveReplacements(PagoraProcessor::PictureOPIFolderList& list) const
{
  SaveTouchedPairs<PagoraProcessor::PictureOPIFolderList, PagoraProcessor::FolderReplacement>(list);
}

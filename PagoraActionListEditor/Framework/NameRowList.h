#pragma once
// A list parameter of names (separations, layers or patterns), one 16-bit text per row, in
// user order. The rows are the toolkit's string list, which panes show and edit in place; they
// are stored as a list of plain 16-bit texts. Reading also takes a list of records, whose row
// name is the value under the list's record key.
#include "Framework/RowItemIds.h"
#include "PanelKitLib/TouchedListModel.h"
#include "StepKernel/ListProperty.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <vector>

namespace PagoraProcessor {

// What of it was touched (StepKernel::ListProperty::TakeTouches): the whole for any change of
// the rows (added, removed, moved, replaced, cleared, read), one row for its text set in place
// (the row's own model, as a pane's cell edits it).
class NameRowList : public Halix::TouchedRows<IdentifiedStringList>, public StepKernel::ListProperty {
public:
  // `table` describes the list's one field and must outlive the list.
  NameRowList(const VelGen::PreferenceEntry* table, uint32_t recordKey);
  ~NameRowList() override;

  // The list model's, not the stored value's.
  using VelUI::VelUIStringListModel::GetItem;
  using VelUI::VelUIStringListModel::GetString;
  using IdentifiedStringList::AddString;

  // The rows' texts, in order.
  std::vector<Uni16String> GetRows() const;
  void Append(const Uni16String& name) { AddString(name); }
  uint32_t GetRecordKey() const { return mRecordKey; }

  // An empty list is stored as an empty list.
  void SaveToPWSDatum(PWSDatum& datum) const override;
  // Replaces every row, in one batch. Each item is judged by itself: a record gives the text
  // under the record key (empty when it lacks the key), anything else its own text.
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  bool KnowsTouches() const override { return true; }
  Touches TakeTouches() override { return TakeRowTouches(); }
  void WriteItemToXml(int32_t position, Xml::Element& item) const override;

private:
  PWSDatum RowDatum(int row) const;

  uint32_t mRecordKey;
};

} // namespace PagoraProcessor

#pragma once
// The recording half of the list header: it keeps the shown columns and the selected one as a
// platform header would, and turns a primary-button press on a title into the header's
// selection and sort callbacks.
#include "VelUI/Controls/VelUIPaneListHeaderImp.h"
#include "VelUI/Testing/VelUIRecordingImps.h"
#include <vector>

namespace VelUI {

class VelUIRecordingListHeaderImp : public VelUIRecordingPaneImp, public VelUIPaneListHeaderImp {
public:
  VelUIRecordingListHeaderImp(VelUIPaneListHeader& header);

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void Clear() override;
  void InsertColumn(int index, const ColumnHeaderImpInfo& info) override;
  void RemoveColumn(int index) override;
  void SelectColumn(int index) override { selected = index; }
  void SetColumnInfo(int index, const ColumnHeaderImpInfo& info) override { columns.at(index) = info; }
  int GetSelectedColumn() const override { return selected; }
  ColumnHeaderImpInfo GetColumnInfo(int index) const override { return columns.at(index); }
  // Seven pixels per character of the title and 20 for the sort indicator.
  int GetStandardColumnWidth(int index) const override;
  // A press of the primary button on a title, the point in the header's coordinates: selects a
  // selectable column, or toggles the sort order of the selected one.
  void DoMouseButtonAction(const MouseButtonActionParameters& parameters) override;
  void DoTrackMouseAction(const TrackMouseActionParameters& parameters) override { tracks.push_back(parameters); }
  // The end of a divider drag that gave the column the width (never below its minimum).
  void DragDivider(int index, int width);

  std::vector<VelUIRecordingCreateCall> creates;
  std::vector<ColumnHeaderImpInfo> columns;
  int selected = -1;
  std::vector<TrackMouseActionParameters> tracks;
};

} // namespace VelUI

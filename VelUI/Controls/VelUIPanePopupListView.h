#pragma once
// Popups over a list model. The list-model popup ('popl') shows the model's items through a
// formatter, filtered, sorted and grouped (groups apart by separators), and keeps its selection
// as a model index with 'lslc' on each change; an information text is the only item when there
// is nothing to choose. The popup view ('popv') keeps a selection model in step with that index
// through a mapper.
#include "VelUI/Core/VelUIPane.h"
#include <memory>
#include <utility>
#include <vector>

namespace VelUI {

class VelUIListModel;
class VelUIModel;
class VelUIModelComparator;
class VelUIModelFilter;
class VelUIModelFormatter;
class VelUIModelGrouper;
class VelUIPanePopupImp;

// Maps between a selection model and an index of a list model; users derive their own.
class VelUIListModelMapper {
public:
  virtual ~VelUIListModelMapper();
  // Writes `index` (or -1) into the selection model.
  virtual void SetIndex(VelUIModel& selectionModel, VelUIListModel& listModel, int index) = 0;
  // The index the selection model designates, or -1.
  virtual int GetIndex(VelUIListModel& listModel, VelUIModel& selectionModel) = 0;
};

class VelUIPanePopupListView : public VelUIPane {
public:
  // One row: the item model (null for a separator) and its model index (-1 for a separator).
  using Row = std::pair<VelUIModel*, int>;

  VelUIPanePopupListView(VelUIPane* parent, unsigned int id);
  ~VelUIPanePopupListView() override;

  unsigned int GetClassID() const override;

  // Not owned; listened to until another is given.
  void SetModel(VelUIListModel* model);
  VelUIListModel* GetModel() const { return mModel; }
  // Each is owned; the one held already changes nothing.
  void SetFormatter(VelUIModelFormatter* formatter);
  void SetComparator(VelUIModelComparator* comparator);
  void SetFilter(VelUIModelFilter* filter);
  void SetGrouper(VelUIModelGrouper* grouper);
  void SetInfoString(const Uni16String& text);
  const Uni16String& GetInfoString() const { return mInfoString; }
  void SetBordered(bool bordered);

  // A model index; one no row shows leaves the selection at -1.
  void SetSelection(int index);
  int GetSelection() const { return mSelection; }

  void SuspendUpdating() { ++mSuspended; }
  // Back at 0 runs Update.
  void ResumeUpdating();
  bool IsUpdatingSuspended() const { return mSuspended > 0; }

  void Update();
  // Builds the rows when there are none and a model is set.
  void UpdateItemCache();
  void ClearItemCache() { mRows.clear(); }
  const std::vector<Row>& GetRows() const { return mRows; }

  VelUIPanePopupImp* GetPopupImp() const { return mPopupImp; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoValueFieldChangedSelf() override;
  void BroadcastSelectionChanged();

private:
  void Regroup();

  VelUIListModel* mModel = nullptr;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
  std::unique_ptr<VelUIModelComparator> mComparator;
  std::unique_ptr<VelUIModelFilter> mFilter;
  std::unique_ptr<VelUIModelGrouper> mGrouper;
  Uni16String mInfoString;
  int mSelection = -1;
  std::vector<Row> mRows;
  int mSuspended = 0;
  VelUIPanePopupImp* mPopupImp = nullptr; // the pane's own half, not owned apart
};

class VelUIPanePopupView : public VelUIPanePopupListView {
public:
  VelUIPanePopupView(VelUIPane* parent, unsigned int id);
  ~VelUIPanePopupView() override;

  unsigned int GetClassID() const override;

  // Not owned; listened to until another is given.
  void SetSelectionModel(VelUIModel* model);
  VelUIModel* GetSelectionModel() const { return mSelectionModel; }
  // Owned.
  void SetSelectionMapper(VelUIListModelMapper* mapper);

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  void ReadSelectionModel();

  VelUIModel* mSelectionModel = nullptr;
  std::unique_ptr<VelUIListModelMapper> mMapper;
};

} // namespace VelUI

#pragma once
// A column of item panes, one per item of a list model, each made by a renderer and followed by
// a remove and an add button ('dlsv'). The buttons insert a new item made by a model factory
// after an item, or remove an item; an empty list shows an information row whose add button
// inserts the first item. Only the rows that fit exist as panes; they are reused while the
// list scrolls. The frame ('dlsf') does the work; the view is the scroll view around it.
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneScrollView.h"
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUIMutableListModel.h"
#include "VelSys/FourCharCode.h"
#include <memory>
#include <utility>
#include <vector>

namespace VelUI {

class VelUIModelFactory;
class VelUIModelRenderer;
class VelUIPaneFactory;
class VelUIPaneImagePushButton;
class VelUIPaneLayout;
class VelUIPaneScrollBar;

inline constexpr unsigned int kDynamicListAddItemMessage = VelSys::FourCC("AddI");
inline constexpr unsigned int kDynamicListRemoveItemMessage = VelSys::FourCC("RemI");

// The bound list model, mutable when the model is; sends nothing of its own.
class DynamicListModelAdaptor : public VelUIListModel, public VelUIMutableListModel {
public:
  explicit DynamicListModelAdaptor(VelUIListModel* model)
      : mModel(model), mMutable(dynamic_cast<VelUIMutableListModel*>(model))
  {
  }

  VelUIListModel* GetModel() const { return mModel; }
  int GetNumberOfItems() const override { return mModel->GetNumberOfItems(); }
  VelUIModel* GetItem(int index) const override { return mModel->GetItem(index); }
  bool CanInsertItem(int index) const override { return mMutable && mMutable->CanInsertItem(index); }
  bool CanExtractItem(int index) const override { return mMutable && mMutable->CanExtractItem(index); }
  void SetItem(int index, VelUIModel* item) override;
  // Without a mutable model the item is deleted, as the list would own it.
  void InsertItem(int index, VelUIModel* item) override;
  // Null without a mutable model.
  VelUIModel* ExtractItem(int index) override;

private:
  VelUIListModel* mModel;
  VelUIMutableListModel* mMutable;
};

// One row: the content pane, then the remove and the add button. 'phit' from the add button
// becomes 'AddI', from the remove button 'RemI'.
class VelUIPaneDynamicListViewItem : public VelUIPaneContaining {
public:
  explicit VelUIPaneDynamicListViewItem(VelUIPane* parent);
  ~VelUIPaneDynamicListViewItem() override;

  unsigned int GetClassID() const override;
  // `content` is a child of this item (or null); the item lays it out.
  void SetContent(VelUIPane* content);
  VelUIPane* GetContent() const { return mContent; }
  VelUIPane* GetAddButton() const;
  VelUIPane* GetRemoveButton() const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUIPane* mContent = nullptr;
  VelUIPaneLayout* mContentLayout = nullptr; // owned by the item's layout
  VelUIPaneImagePushButton* mAddButton = nullptr;
  VelUIPaneImagePushButton* mRemoveButton = nullptr;
};

// Cells typed into: a row's cell is the first field its content shows (FindCellEditor); rows
// without one are passed over.
class VelUIPaneDynamicListViewFrame : public VelUIPaneContaining, public VelUIListCells {
public:
  explicit VelUIPaneDynamicListViewFrame(VelUIPane* parent);
  ~VelUIPaneDynamicListViewFrame() override;

  unsigned int GetClassID() const override;

  // Not owned. The same model keeps the adaptor; in every case the rows are rebuilt from the top.
  void SetModel(VelUIListModel* model);
  VelUIListModel* GetModel() const { return mAdaptor ? mAdaptor->GetModel() : nullptr; }
  // Each takes ownership and deletes the one before.
  void SetRenderer(VelUIModelRenderer* renderer);
  void SetFactory(VelUIModelFactory* factory);
  void SetInfoPaneFactory(VelUIPaneFactory* factory);
  void SetVerticalScrollBar(VelUIPaneScrollBar* bar);

  int GetRowHeight() const { return mRowHeight; }
  int GetInfoPaneHeight() const { return mInfoHeight; }
  int GetFirstVisibleItem() const { return mFirstVisible; }
  VelUIPaneDynamicListViewItem* GetInfoRow() const { return mInfoRow; }
  const std::vector<VelUIPaneDynamicListViewItem*>& GetPaneCache() const { return mPaneCache; }
  // Brings the item with the model index into view.
  void ScrollTo(int modelIndex);
  void Update();

  // Tab in a cell: commits it and opens the next row's cell (the previous one backwards),
  // passing over rows without one. False when none lies that way: Tab then leaves the list.
  bool MoveCellEdit(VelUIPane* focused, bool forward) override;
  // The view, when `focused` lies in a row's cell: Tab past the last cell passes the rows'
  // other controls and buttons, as leaving any control of a form.
  VelUIPane* GetPaneLeftPastTheCells(const VelUIPane* focused) const override;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  // Escape on the "+" of a row just added takes the row back (see WatchNewRow).
  void HandleEvent(VelUIEvent& event) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void UpdateGeometrySelf() override;

private:
  // The row "+" has just added at `modelIndex`, from the row at `addedFrom` (-1 the empty list's
  // "+"): Escape in it, nothing typed, takes it back and gives the keyboard to that "+" again,
  // as in every list; the dialog around never hears the key. Its field is watched as the list
  // frame watches a new row's (VelUINewRow); a row without a field has its own "+" watched. The
  // row is kept once its field wrote a text or the keyboard left the field, or once the model
  // changed.
  void WatchNewRow(int modelIndex, int addedFrom);
  void ForgetNewRow();
  void TakeBackRow(const VelUIModel* item, int addedFrom);
  void UpdateInfoPane();
  void ReservePaneCache(int rows);
  void UpdateItemCache();
  void ReclaimFocus();
  // Before `shown` rows are filled again: the frame takes the focus from a row that will be
  // hidden or show another item.
  void ReclaimFocusFromChangedRows(int shown);
  int FullRows() const;
  // Makes the item at the cache position visible; true when the first visible item moved.
  bool BringIntoView(int position);
  int PositionOf(int modelIndex) const;
  void AddAfterRow(int row);
  void RemoveRow(int row);
  void AddFirst();
  // After "+" or "−": the row's cell takes the keyboard, else its own "+".
  void FocusRow(int modelIndex);
  void ForgetModel();
  // The shown row whose cell holds `focused`, or -1.
  int RowOfCell(const VelUIPane* focused) const;
  // The cell of the item at the position, brought into view; null when the row has none.
  VelUIPane* ShowCell(int position);

  std::unique_ptr<VelUIModelRenderer> mRenderer;
  std::unique_ptr<VelUIModelFactory> mFactory;
  std::unique_ptr<VelUIPaneFactory> mInfoFactory;
  std::unique_ptr<DynamicListModelAdaptor> mAdaptor;
  VelUIPaneScrollBar* mVerticalBar = nullptr;
  int mFirstVisible = 0;
  VelUIPaneDynamicListViewItem* mInfoRow = nullptr;
  int mInfoHeight = 0;
  int mInfoWidth = 0;
  std::vector<VelUIPaneDynamicListViewItem*> mPaneCache;
  std::vector<std::pair<VelUIModel*, int>> mItemCache;
  std::vector<VelUIModel*> mShownItems; // by cached row, as the last update filled them
  int mRowHeight = 0;
  int mRowWidth = 0;
  bool mMovingCellEdit = false;
  VelUINewRow mNewRow;
  // The new row without a field: its item (compared, never followed) and its "+".
  const VelUIModel* mNewItem = nullptr;
  const VelUIPane* mNewRowButton = nullptr;
  std::weak_ptr<const void> mNewRowButtonAlive;
  int mNewRowAddedFrom = -1;
};

class VelUIPaneDynamicListView : public VelUIPaneScrollView {
public:
  VelUIPaneDynamicListView(VelUIPane* parent, unsigned int id);
  ~VelUIPaneDynamicListView() override;

  unsigned int GetClassID() const override;
  VelUIPaneDynamicListViewFrame* GetFrame() const { return mFrame; }

  void SetModel(VelUIListModel* model) { mFrame->SetModel(model); }
  void SetRenderer(VelUIModelRenderer* renderer) { mFrame->SetRenderer(renderer); }
  void SetFactory(VelUIModelFactory* factory) { mFrame->SetFactory(factory); }
  void SetInfoPaneFactory(VelUIPaneFactory* factory) { mFrame->SetInfoPaneFactory(factory); }
  int GetRowHeight() const { return mFrame->GetRowHeight(); }
  int GetInfoPaneHeight() const { return mFrame->GetInfoPaneHeight(); }
  void ScrollTo(int modelIndex) { mFrame->ScrollTo(modelIndex); }

private:
  VelUIPaneDynamicListViewFrame* mFrame = nullptr;
};

} // namespace VelUI

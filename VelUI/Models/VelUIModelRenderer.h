#pragma once
// Makes the cell panes of list, tree and filler views and makes a cell pane show a model.

namespace VelUI {

class VelUIModel;
class VelUIPane;

class VelUIModelRenderer {
public:
  // What the view tells the renderer about the row it updates.
  class Options {
  public:
    Options(bool showSelected, int rowIndex) : mShowSelected(showSelected), mRowIndex(rowIndex) {}
    bool ShowSelected() const { return mShowSelected; }
    int GetRowIndex() const { return mRowIndex; }

  private:
    bool mShowSelected;
    int mRowIndex;
  };

  virtual ~VelUIModelRenderer() = default;
  // One cell pane under `parent`; the view owns it through the pane tree and reuses it.
  virtual VelUIPane* CreatePane(VelUIPane* parent) = 0;
  // Makes `pane` show `model`, or nothing for a null model.
  virtual void UpdatePane(VelUIPane& pane, VelUIModel* model, const Options& options) = 0;
};

} // namespace VelUI

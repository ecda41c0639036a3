/*
 * Lets a test put string items into a model, show them in a real list view frame and read back
 * what the cells display. Show fills the model and hands it to the frame; the frame's renderer
 * makes TextCells and copies each item's text, selected state and row into them, where ShownTexts
 * and the tests find them. The casts in the helpers rely on string items and TextRenderer cells.
 * The frame, header and bars live under the root pane, which the base fixture deletes last, so the
 * fixture detaches them first.
 */
#pragma once
// Doubles for the list view tests: string items in a default list model, a renderer whose cells
// show the item's text at 60 by 20, and a frame with a header and both bars under a root pane.
#include "ControlsTestSupport.h"
#include "VelUI/Controls/VelUIPaneListHeader.h"
#include "VelUI/Controls/VelUIPaneListViewFrame.h"
#include "VelUI/Core/VelUIPaneScrollBar.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Testing/VelUIRecordingListImps.h"
#include "VelSys/Uni16String.h"
#include <algorithm>
#include <string>
#include <vector>

namespace VelUIControlsTest {

using VelSys::Uni16StringFromUTF8;
using VelSys::UTF8FromUni16String;

inline Uni16String U(const std::string& text) { return Uni16StringFromUTF8(text); }

// A cell: the text of the item it shows, "" for none.
class TextCell : public VelUI::VelUIPaneContaining {
public:
  TextCell(VelUI::VelUIPane* parent, unsigned int width, unsigned int height)
      : VelUIPaneContaining(parent, 0u), mWidth(width), mHeight(height)
  {
  }
  std::string text;
  bool selected = false;
  // Stays -1 until the renderer first updates the cell.
  int row = -1;

protected:
  // An opaque white picture of the cell's standard size.
  VelUI::VelUIDrawingImage* MakeDragImageSelf(VelUI::VelUIDrawingBase::OriginLocation) const override
  {
    auto* image = new VelUI::VelUIDrawingImage(VelUI::VelUIDrawingImage::kFormatARGB, mWidth, mHeight);
    std::fill(image->GetPixelData(), image->GetPixelData() + image->GetPixelDataSize(), 0xFF);
    return image;
  }
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override
  {
    // Adds one unit per UTF-8 byte, so the width tells texts apart: "abc" in a cell of 60 asks for
    // 63. A non-ASCII character counts more than once.
    width = mWidth + static_cast<unsigned int>(text.size());
    height = mHeight;
  }

private:
  unsigned int mWidth;
  unsigned int mHeight;
};

class TextRenderer : public VelUI::VelUIModelRenderer {
public:
  // The counter is optional and not owned; it must stay alive as long as panes are updated.
  explicit TextRenderer(int* updates = nullptr, unsigned int height = 20) : mUpdates(updates), mHeight(height) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new TextCell(parent, 60, mHeight); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override
  {
    // Holds because CreatePane makes nothing but TextCells.
    auto& cell = static_cast<TextCell&>(pane);
    // A null model or one that is not a string gives null here, and the cell's text is then
    // emptied rather than left from an earlier item.
    auto* string = dynamic_cast<VelUI::VelUIStringModel*>(model);
    cell.text = string ? UTF8FromUni16String(string->GetString()) : std::string();
    cell.selected = options.ShowSelected();
    cell.row = options.GetRowIndex();
    if (mUpdates)
      ++*mUpdates;
  }

private:
  int* mUpdates;
  unsigned int mHeight;
};

// Counts the cells a row view measures: it makes them directly under itself, the shown cells
// under their row's pane.
class MeasuredRenderer : public TextRenderer {
public:
  // Leaves the base's update counter unset and its height at 20; only measuring is counted.
  MeasuredRenderer(const VelUI::VelUIPane* view, int* measures) : mView(view), mMeasures(measures) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override
  {
    // The parent alone tells the two uses apart, so the view given must be the very pane that
    // measures.
    if (parent == mView)
      ++*mMeasures;
    return TextRenderer::CreatePane(parent);
  }

private:
  const VelUI::VelUIPane* mView;
  int* mMeasures;
};

// Accepts the items whose text does not contain the character.
class WithoutFilter : public VelUI::VelUIModelFilter {
public:
  explicit WithoutFilter(char excluded) : mExcluded(excluded) {}
  bool Accept(const VelUI::VelUIModel& model) override
  {
    // Unchecked cast: use this filter only on models of string items.
    const std::string text = UTF8FromUni16String(static_cast<const VelUI::VelUIStringModel&>(model).GetString());
    // Case matters: excluding 'b' rejects "abc" but accepts "aBc". An empty text is accepted.
    return text.find(mExcluded) == std::string::npos;
  }

private:
  char mExcluded;
};

// Appends to what the model already holds; nothing is cleared first.
inline void Fill(VelUI::VelUIDefaultListModel& model, const std::vector<std::string>& texts)
{
  for (const std::string& text : texts)
    model.PushBackItem(new VelUI::VelUIPersistentStringModel(U(text)));
}

inline std::string TextOf(const VelUI::VelUIListModel& model, int index)
{
  return UTF8FromUni16String(static_cast<VelUI::VelUIStringModel*>(model.GetItem(index))->GetString());
}

// Reads the model itself, so rows scrolled out of view are included, unlike in ShownTexts.
inline std::vector<std::string> Texts(const VelUI::VelUIListModel& model)
{
  std::vector<std::string> texts;
  for (int index = 0; index < model.GetNumberOfItems(); ++index)
    texts.push_back(TextOf(model, index));
  return texts;
}

// The texts of column 0 of the shown rows, top to bottom.
inline std::vector<std::string> ShownTexts(const VelUI::VelUIPaneListViewFrame& frame, int column = 0)
{
  std::vector<std::string> texts;
  // The cache can hold rows that are not shown. Visibility is asked of the cell's parent, the
  // row's pane, and at() throws for a missing column before the unchecked access below.
  for (const std::vector<VelUI::VelUIPane*>& row : frame.GetPaneCache())
    if (row.at(column)->GetParent()->IsVisible())
      texts.push_back(static_cast<TextCell*>(row[column])->text);
  return texts;
}

inline std::vector<int> Selected(const VelUI::VelUIListSelection& selection)
{
  return std::vector<int>(selection.Begin(), selection.End());
}

// Throws std::bad_cast when the header's half is not the recording one, so the recording factory
// must be installed before the header is made.
inline VelUI::VelUIRecordingListHeaderImp& HeaderHalf(VelUI::VelUIPaneListHeader& header)
{
  return dynamic_cast<VelUI::VelUIRecordingListHeaderImp&>(*header.GetImp());
}

// A frame 100 high and 200 wide (five rows of 20) with a header and both bars, and a model.
class ListFrameTest : public ControlsTest {
protected:
  ListFrameTest()
  {
    verticalBar = new VelUI::VelUIPaneScrollBar(root.get(), 0, VelUI::VelUIPaneScrollBar::kOrientationVertical);
    horizontalBar = new VelUI::VelUIPaneScrollBar(root.get(), 0, VelUI::VelUIPaneScrollBar::kOrientationHorizontal);
    frame = new VelUI::VelUIPaneListViewFrame(root.get());
    header = new VelUI::VelUIPaneListHeader(root.get(), 0);
    frame->SetHeader(header);
    frame->SetVerticalScrollBar(verticalBar);
    frame->SetHorizontalScrollBar(horizontalBar);
    frame->SetLocalBounds(Rect(0, 0, 100, 200));
    frame->SetNumberOfColumns(1);
    frame->SetRenderer(0, new TextRenderer(&updates));
  }
  ~ListFrameTest() override
  {
    // The model is a member and is destroyed before the base fixture deletes the root and the
    // frame under it; without this the frame would still point to a dead model.
    frame->SetModel(nullptr);
    frame->SetHeader(nullptr);
    frame->SetVerticalScrollBar(nullptr);
    frame->SetHorizontalScrollBar(nullptr);
  }

  // A second call adds its texts after the earlier ones, as the same model is filled again.
  void Show(const std::vector<std::string>& texts)
  {
    Fill(model, texts);
    frame->SetModel(&model);
  }
  // With rows of 20, a vertical of 50 falls in row 2 (40 to 60) of an unscrolled frame.
  static VelUI::VelUIPane::ClickActionParameters Click(double vertical, unsigned int modifiers = 0)
  {
    return VelUI::VelUIPane::ClickActionParameters({vertical, 5.0}, modifiers, 1);
  }

  VelUI::VelUIDefaultListModel model;
  VelUI::VelUIPaneScrollBar* verticalBar = nullptr;
  VelUI::VelUIPaneScrollBar* horizontalBar = nullptr;
  VelUI::VelUIPaneListViewFrame* frame = nullptr;
  VelUI::VelUIPaneListHeader* header = nullptr;
  // Total of cell updates in column 0 since construction; set it to 0 to count those of a single
  // step.
  int updates = 0;
};

} // namespace VelUIControlsTest

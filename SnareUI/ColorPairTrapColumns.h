#pragma once
// The TRAP, SHAPE and PULLBACK INK columns of the colour-pair review tree. Each control shows
// the value of the row's pair and marks what changed since the hits were first shown; a choice
// goes to the review pane, which applies it to the selected hits' pairs.
#include "SnareUI/ColorPairTreeAdapters.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include <map>
#include <string>

namespace VelUI {
class VelUIPaneImageButton;
class VelUIPaneImageMenuButton;
class VelUIPaneImageToggleButton;
class VelUIPanePopup;
class VelUIPaneTreeView;
} // namespace VelUI

namespace SnareUI {

// Gives the button the image `name`, or `name` followed by "_modified" when modified.
void SetModified(VelUI::VelUIPaneImageButton* button, const std::string& name, bool modified);

// Regular, pull-back and knockout traps as three toggle buttons.
class ColorPairTrapsPane : public VelUI::VelUIPaneContaining {
public:
  ColorPairTrapsPane(VelUI::VelUIPane* parent, IgnoreTest ignore, TrapPropertyCallback changed);
  ~ColorPairTrapsPane() override;
  void SetModel(VelUI::VelUIModel* row);
  VelUI::VelUIPaneImageToggleButton* GetButton(int index) const { return mButtons[index]; }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUI::VelUIModel* mRow = nullptr;
  IgnoreTest mIgnore;
  TrapPropertyCallback mChanged;
  VelUI::VelUIPaneImageToggleButton* mButtons[3] = {};
};

// Truncation, caps and corners as three menu buttons.
class ColorPairShapesPane : public VelUI::VelUIPaneContaining {
public:
  ColorPairShapesPane(VelUI::VelUIPane* parent, IgnoreTest ignore, ShapePropertyCallback changed);
  ~ColorPairShapesPane() override;
  void SetModel(VelUI::VelUIModel* row);
  void Update(const ChromaDuoLib::ColorPairs::ColorPairModel& pair, bool truncationModified, bool capsModified,
              bool cornersModified);
  // Whether the row's pair has `property` and it equals `value`.
  bool CheckProperty(ChromaDuoLib::ColorPairs::Property property, int value) const;
  VelUI::VelUIPaneImageMenuButton* GetTruncationButton() const { return mTruncation; }
  VelUI::VelUIPaneImageMenuButton* GetCapsButton() const { return mCaps; }
  VelUI::VelUIPaneImageMenuButton* GetCornersButton() const { return mCorners; }
  // The image name each button shows now.
  const std::string& GetImageName(int index) const { return mImageNames[index]; }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUI::VelUIModel* mRow = nullptr;
  IgnoreTest mIgnore;
  ShapePropertyCallback mChanged;
  VelUI::VelUIPaneImageMenuButton* mTruncation = nullptr;
  VelUI::VelUIPaneImageMenuButton* mCaps = nullptr;
  VelUI::VelUIPaneImageMenuButton* mCorners = nullptr;
  std::string mImageNames[3];
};

// The inks a pull-back may use, in a popup.
class ColorPairPullbackInkPane : public VelUI::VelUIPaneContaining {
public:
  ColorPairPullbackInkPane(VelUI::VelUIPane* parent, IgnoreTest ignore, PullbackInkCallback changed);
  ~ColorPairPullbackInkPane() override;
  void SetModel(VelUI::VelUIModel* row);
  void UpdatePaneFromModel(const ChromaDuoLib::ColorPairs::ColorPairModel& pair);
  VelUI::VelUIPanePopup* GetPopup() const { return mPopup; }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUI::VelUIModel* mRow = nullptr;
  IgnoreTest mIgnore;
  PullbackInkCallback mChanged;
  VelUI::VelUIPanePopup* mPopup = nullptr;
  std::map<Uni16String, std::string> mInks; // display text to ink name
};

template <class Pane, class Callback>
class ColorPairCellRenderer : public VelUI::VelUIModelRenderer {
public:
  ColorPairCellRenderer(IgnoreTest ignore, Callback changed) : mIgnore(std::move(ignore)), mChanged(std::move(changed)) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new Pane(parent, mIgnore, mChanged); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    static_cast<Pane&>(pane).SetModel(model);
  }

private:
  IgnoreTest mIgnore;
  Callback mChanged;
};

using ColorPairTrapsRenderer = ColorPairCellRenderer<ColorPairTrapsPane, TrapPropertyCallback>;
using ColorPairShapesRenderer = ColorPairCellRenderer<ColorPairShapesPane, ShapePropertyCallback>;
using ColorPairPullbackInkRenderer = ColorPairCellRenderer<ColorPairPullbackInkPane, PullbackInkCallback>;

// Pairs by their trap code: 4 regular, plus 2 pull-back, plus 1 knockout.
class ColorPairTrapComparator : public VelUI::VelUIModelComparator {
public:
  explicit ColorPairTrapComparator(VelUI::VelUIPaneTreeView* view) : mView(view) {}
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;
  static int TrapCode(const ChromaDuoLib::ColorPairs::ColorPairModel& pair);

private:
  VelUI::VelUIPaneTreeView* mView;
};

} // namespace SnareUI

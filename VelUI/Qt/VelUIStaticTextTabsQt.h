#pragma once
// The Qt halves of static texts (a QLabel that elides single-line text) and tabs (a QTabBar
// over a framed page area; the pages' widgets are children of the tabs widget and placed by the
// neutral pane).
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Controls/VelUIPaneTabsImp.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <optional>

class QLabel;
class QTabBar;

namespace VelUI {

class VelUIPaneStaticTextImpQt : public VelUIPaneStaticTextImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneStaticTextImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  // Makes the text single-line; 1 elides in the middle, 2 at the end, 0 cuts it off.
  void SetTextTruncateMode(VelUITextTruncateMode mode) override;
  void SetTextAlignment(VelUITextAlignment alignment) override;
  void SetTextMultilined(bool multilined) override;
  void SetTextSelectable(bool selectable) override;
  void SetFontWeight(VelUITextFontWeight weight) override;
  // The wrapped height, 8 more above 22, at least the theme's static text height.
  int GetHeightForWidth(int width) const override;
  // A styled sunken frame (its width added to the sizes) and the placeholder while empty.
  void SetFieldLook(bool field, const Uni16String& placeholder) override;
  void SetText(const Uni16String& text) override;
  Uni16String GetText() const override;
  // The measured text (unlimited when single-line, else at the pane's width) plus 1, 4 more for a
  // bold or italic font; heights as GetHeightForWidth. Kept while single-line.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  QLabel* GetLabel() const;
  bool IsMultilined() const { return mMultilined; }

private:
  void Refresh();
  int FinishHeight(int measured) const;
  // The frame and margin around the text on each side; 0 without the field look.
  int FrameWidth() const;

  bool mMultilined = false;
  VelUITextTruncateMode mTruncate = kTruncateNone;
  VelUITextFontWeight mWeight = kFontRegular;
  mutable std::optional<VelSys::TemplateRectangle<int>> mStandardSize;
};

class VelUIPaneTabsImpQt : public VelUIPaneTabsImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneTabsImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  // The page area: below the tab bar (at least 20 down), 10 in from the sides, 16 from the bottom.
  VelSys::TemplateRectangle<int> InsertTabPage(int index, const Uni16String& title) override;
  void RemoveTabPage(int index) override;
  // Reports the change to the pane, as a user's pick does.
  void SelectTabPage(int index) override;
  int GetSelectedTabPage() const override;
  void SetTabView(int index, VelUIPane* page) override;
  // At least 50 by 50.
  void SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
  // 50 high; 16 (14 small, 12 mini) plus 24 (20, 16) and the label's width per tab, at least 50.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;
  VelSys::TemplateRectangle<int> GetInsets() const override;

  QTabBar* GetTabBar() const { return mBar; }

private:
  int GetPageTop() const;

  QTabBar* mBar = nullptr; // child of the widget
  bool mCodeChange = false;
  mutable bool mDirty = true;
  mutable VelSys::TemplateRectangle<int> mStandardSize{0, 0, 50, 50};
};

} // namespace VelUI

#pragma once
// The Qt halves of the pane kinds of this layer: containers and custom panes on the plain pane
// widget, push buttons on QPushButton. Panes paint through VelUIDrawingQt.
#include "VelUI/Controls/VelUIPaneButtonImp.h"
#include "VelUI/Controls/VelUIPaneCustomImp.h"
#include "VelUI/Core/VelUIPaneContainingImp.h"
#include "VelUI/Qt/VelUIDrawingQt.h"
#include "VelUI/Qt/VelUIPaneQt.h"

class QPushButton;
class QWidget;

namespace VelUI {

class VelUIPaneContainingImpQt : public VelUIPaneContainingImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneContainingImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetBorderType(uint32_t borderType) override;
  // The frame's width on all four sides while there is one.
  VelSys::TemplateRectangle<int> GetInsets() const override;
  uint32_t GetBorderType() const { return mBorderType; }

private:
  uint32_t mBorderType = 0;
};

class VelUIPaneCustomImpQt : public VelUIPaneCustomImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneCustomImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void SetStandardSize(const VelSys::TemplateRectangle<int>& size) override { mStandardSize = size; }
  VelSys::TemplateRectangle<int> GetStandardSize() const override { return mStandardSize; }

private:
  VelSys::TemplateRectangle<int> mStandardSize{0, 0, 1, 1};
};

// A press reports DoHitAction with part 0 and the modifier keys held.
class VelUIPaneButtonImpQt : public VelUIPaneButtonImp, public VelUIPaneImpQt {
public:
  explicit VelUIPaneButtonImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

  bool Create(VelUIPane* parent, const VelSys::TemplateRectangle<int>& bounds) override;
  void MakeAcceptButton(bool accept) override;
  void MakeRejectButton(bool reject) override { mReject = reject; }
  void SetText(const Uni16String& text) override;
  // 80 wide for "OK", else the title's width + 27; see the source for the height.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  QPushButton* GetButton() const;
  bool IsRejectButton() const { return mReject; }

private:
  bool mReject = false;
};

// Makes `button` an answer of its dialog's row: the row's answers take Alt mnemonics, the lower
// `rank` first, and keep them when they are retitled.
void MakeAnswerButton(QPushButton& button, int rank);

} // namespace VelUI

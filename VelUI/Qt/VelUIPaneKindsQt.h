#pragma once
// The Qt halves of the pane kinds of this layer: containers and custom panes on the plain pane
// widget, push buttons on QPushButton; and the drawing context that panes paint into.
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIPaneButtonImp.h"
#include "VelUI/Controls/VelUIPaneCustomImp.h"
#include "VelUI/Core/VelUIPaneContainingImp.h"
#include "VelUI/Qt/VelUIPaneQt.h"
#include <QColor>
#include <vector>

class QPainter;
class QPushButton;
class QWidget;

namespace VelUI {

// Draws with the painter of a widget that paints.
class VelUIDrawingQt : public VelUIDrawingBase {
public:
  VelUIDrawingQt(QPainter& painter, QWidget* widget) : mPainter(painter), mWidget(widget) {}

  void Save() override;
  void Restore() override;
  void Translate(double horizontal, double vertical) override;
  void SetFillColor(const VelUIRGBColor& color, double alpha) override;
  void FillRectangle(const VelSys::TemplateRectangle<int>& rectangle) override;
  void DrawListBoxFrame(const VelSys::TemplateRectangle<int>& frame, bool active) override;

private:
  QPainter& mPainter;
  QWidget* mWidget;
  QColor mFill{0, 0, 0};
  std::vector<QColor> mSaved;
};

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
  // The button's own size hint.
  VelSys::TemplateRectangle<int> GetStandardSize() const override;

  QPushButton* GetButton() const;
  bool IsRejectButton() const { return mReject; }

private:
  bool mReject = false;
};

} // namespace VelUI

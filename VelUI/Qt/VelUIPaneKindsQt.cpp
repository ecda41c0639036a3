#include "VelUI/Qt/VelUIPaneKindsQt.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace VelUI {

// Containers and custom panes -------------------------------------------------------------------

namespace {

// Makes the half's plain widget and places it.
void CreatePaneWidget(VelUIPaneImpQt& half, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!half.GetWidget())
    half.SetWidget(new VelUIPaneWidgetQt(half.GetPane()));
  half.SetControlRectangle(bounds);
}

} // namespace

bool VelUIPaneContainingImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  CreatePaneWidget(*this, bounds);
  return true;
}

void VelUIPaneContainingImpQt::SetBorderType(uint32_t borderType)
{
  mBorderType = borderType;
  if (QWidget* widget = GetWidget())
    widget->update();
}

VelSys::TemplateRectangle<int> VelUIPaneContainingImpQt::GetInsets() const
{
  if (mBorderType != 1)
    return {};
  QStyle* style = GetWidget() ? GetWidget()->style() : QApplication::style();
  const int width = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, GetWidget());
  return {width, width, width, width};
}

bool VelUIPaneCustomImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  CreatePaneWidget(*this, bounds);
  return true;
}

// Push buttons ----------------------------------------------------------------------------------

bool VelUIPaneButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    auto* button = new QPushButton(ToQString(GetText()));
    button->setAutoDefault(false);
    VelUIPane* pane = &GetPane();
    QObject::connect(button, &QPushButton::clicked, button, [pane] {
      const unsigned int modifiers = ToModifierBits(QGuiApplication::keyboardModifiers()) & kModifierMask;
      pane->DoHitAction({0, modifiers});
    });
    SetWidget(button);
  }
  SetControlRectangle(bounds);
  return true;
}

QPushButton* VelUIPaneButtonImpQt::GetButton() const { return static_cast<QPushButton*>(GetWidget()); }

void VelUIPaneButtonImpQt::MakeAcceptButton(bool accept)
{
  if (QPushButton* button = GetButton())
    button->setDefault(accept);
}

void VelUIPaneButtonImpQt::SetText(const Uni16String& text)
{
  VelUIPaneImpQt::SetText(text);
  if (QPushButton* button = GetButton())
    button->setText(ToQString(text));
}

VelSys::TemplateRectangle<int> VelUIPaneButtonImpQt::GetStandardSize() const
{
  QPushButton* button = GetButton();
  if (!button)
    return {};
  const QSize hint = button->sizeHint();
  return {0, 0, hint.height(), hint.width()};
}

} // namespace VelUI

#include "VelUI/Qt/VelUIPaneKindsQt.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVariant>
#include <algorithm>
#include <vector>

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

namespace {

// The title a button was given, before any mnemonic was put into it.
const char* const kPlainTitle = "velTitle";
// An answer's place in taking a mnemonic among the answers of its row.
const char* const kAnswerRank = "velAnswerRank";

// The answers of one row take their Alt mnemonics in the order of their ranks, each on the first
// letter of its title that no answer before it has taken (Save, Don't Save, Cancel: S, D, C).
void MarkAnswerMnemonics(const QWidget& row)
{
  std::vector<QPushButton*> answers;
  for (QPushButton* button : row.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (button->property(kAnswerRank).isValid())
      answers.push_back(button);
  std::stable_sort(answers.begin(), answers.end(), [](const QPushButton* a, const QPushButton* b) {
    return a->property(kAnswerRank).toInt() < b->property(kAnswerRank).toInt();
  });
  QString used;
  for (QPushButton* button : answers) {
    const QString text = TextWithMnemonic(button->property(kPlainTitle).toString(), used);
    if (button->text() != text)
      button->setText(text);
  }
}

} // namespace

void MakeAnswerButton(QPushButton& button, int rank)
{
  button.setProperty(kAnswerRank, rank);
  if (const QWidget* row = button.parentWidget())
    MarkAnswerMnemonics(*row);
}

bool VelUIPaneButtonImpQt::Create(VelUIPane*, const VelSys::TemplateRectangle<int>& bounds)
{
  if (!GetWidget()) {
    auto* button = new QPushButton(ToQString(GetText()));
    button->setProperty(kPlainTitle, button->text());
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
  QPushButton* button = GetButton();
  if (!button)
    return;
  button->setProperty(kPlainTitle, ToShownText(text));
  if (button->property(kAnswerRank).isValid() && button->parentWidget())
    MarkAnswerMnemonics(*button->parentWidget());
  else
    button->setText(ToShownText(text));
}

VelSys::TemplateRectangle<int> VelUIPaneButtonImpQt::GetStandardSize() const
{
  QPushButton* button = GetButton();
  if (!button)
    return {};
  ApplyThemeFont(); // the size hint below is the widget's own
  // "OK" is 80 wide whatever the font; other titles their text width plus 27. The height is the
  // smaller of the button's own height + 4 (at least 20) and the text's height + 10.
  const VelSys::TemplateRectangle<int> text = GetTextSize(GetText(), GetThemeControlSize(GetPane()));
  const int width = GetText() == VelSys::Uni16StringFromUTF8("OK") ? 80 : text.right + 27;
  const int height = std::min(std::max(button->sizeHint().height() + 4, 20), text.bottom + 10);
  return {0, 0, height, width};
}

} // namespace VelUI

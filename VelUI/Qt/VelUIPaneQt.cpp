#include "VelUI/Qt/VelUIPaneQt.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIDragSource.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIFocusEvent.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIPointerEvent.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Qt/VelUIPaneKindsQt.h"
#include "VelUI/Qt/VelUIPlatformQt.h"
#include "VelUI/Qt/VelUIQtSupport.h"
#include "VelUI/Qt/VelUIWindowQt.h"
#include "VelSys/FourCharCode.h"
#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <algorithm>

namespace VelUI {

using VelSys::FourCC;

namespace {

// The tooltip of the deepest shown lightweight pane at `x`, `y` (window coordinates) among the
// pane's sub-panes: a lightweight pane has no widget of its own that the platform could ask.
Uni16String LightweightTooltipAt(const VelUIPane& pane, int x, int y)
{
  for (unsigned int i = pane.GetNrSubPanes(); i-- > 0;) {
    const VelUIPane* sub = pane.GetSubPane(i);
    if (!sub || !sub->IsVisible() || !IsPaneLightweight(*sub))
      continue;
    const VelSys::TemplateRectangle<int>& bounds = sub->GetWindowBounds();
    if (x < bounds.left || x >= bounds.right || y < bounds.top || y >= bounds.bottom)
      continue;
    const Uni16String deeper = LightweightTooltipAt(*sub, x, y);
    if (!deeper.empty())
      return deeper;
    return sub->IsTooltipEnabled() ? sub->GetTooltip() : Uni16String();
  }
  return {};
}

// Focus changes and tooltips of a pane's widget.
class PaneEventFilter : public QObject {
public:
  PaneEventFilter(VelUIPane& pane, bool toolTips) : mPane(pane), mToolTips(toolTips) {}

  bool eventFilter(QObject* watched, QEvent* event) override
  {
    switch (event->type()) {
    case QEvent::FocusIn:
      ReportFocusChange(&mPane, true, static_cast<QFocusEvent*>(event)->reason());
      break;
    case QEvent::FocusOut:
      ReportFocusChange(&mPane, false);
      break;
    case QEvent::ToolTip: {
      auto* help = static_cast<QHelpEvent*>(event);
      const VelSys::TemplateRectangle<int>& bounds = mPane.GetWindowBounds();
      QString text = ToToolTip(LightweightTooltipAt(mPane, bounds.left + help->pos().x(), bounds.top + help->pos().y()));
      if (text.isEmpty() && mToolTips)
        text = ToToolTip(mPane.GetTooltip());
      // A container with nothing to say leaves the question to the pane around it.
      if (text.isEmpty() && !mToolTips)
        break;
      if (text.isEmpty())
        QToolTip::hideText();
      else
        QToolTip::showText(help->globalPos(), text, qobject_cast<QWidget*>(watched));
      return true;
    }
    default:
      break;
    }
    return false;
  }

private:
  VelUIPane& mPane;
  bool mToolTips;
};

// The keyboard focus ring of a pane whose delegate inside it has the keyboard (a list view whose
// rows have it): drawn above the delegate, the bars and the header, which cover the pane's own
// widget. It takes no clicks and no focus.
class DelegatedFocusRing : public QWidget {
public:
  explicit DelegatedFocusRing(QWidget* around) : QWidget(around)
  {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    around->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override
  {
    if (watched == parent() && event->type() == QEvent::Resize)
      setGeometry(parentWidget()->rect());
    return false;
  }
  void paintEvent(QPaintEvent*) override { DrawFocusFrame(*this); }
};

// Shows or hides the ring of the innermost pane round `pane` that hands its focus to it and draws
// a focus frame.
void ShowDelegatedFocusRing(const VelUIPane& pane, bool shown)
{
  const VelUIPane* delegate = &pane;
  for (VelUIPane* up = pane.GetParent(); up && up->GetFocusDelegate() == delegate; up = up->GetParent()) {
    delegate = up;
    if (!up->IsFocusFrameEnabled())
      continue;
    const VelUIPaneImpQt* half = GetPaneImpQt(*up);
    QWidget* around = half ? half->GetWidget() : nullptr;
    if (!around)
      return;
    // The class has no meta-object of its own: qobject_cast would take any child widget.
    DelegatedFocusRing* ring = nullptr;
    for (QObject* child : around->children())
      if (!ring)
        ring = dynamic_cast<DelegatedFocusRing*>(child);
    if (!ring && !shown)
      return;
    if (!ring)
      ring = new DelegatedFocusRing(around);
    ring->setGeometry(around->rect());
    ring->raise();
    ring->setVisible(shown);
    return;
  }
}

} // namespace

void ReportFocusChange(VelUIPane* pane, bool gained, Qt::FocusReason reason)
{
  if (!gApplication || !pane)
    return;
  ShowDelegatedFocusRing(*pane, gained);
  if (gained) {
    // A click lands on a control the user sees; activation and a closed popup give the focus
    // back where it was. Only a move of the focus scrolls the pane into view.
    const bool moved = reason != Qt::MouseFocusReason && reason != Qt::ActiveWindowFocusReason &&
                       reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
    VelUIFocusEvent event(pane, moved);
    gApplication->HandleEvent(event);
    return;
  }
  if (gApplication->GetFocusedPane() != pane)
    return;
  VelUIPointerEvent<VelUIPane> event(FourCC("foou"), pane);
  gApplication->HandleEvent(event);
}

void DrawFocusFrame(QWidget& widget)
{
  QPainter painter(&widget);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QPen pen(widget.palette().color(QPalette::Active, QPalette::Highlight));
  pen.setWidthF(1.5);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRoundedRect(QRectF(widget.rect()).adjusted(0.75, 0.75, -0.75, -0.75), 2.0, 2.0);
}

VelUIPaneImpQt* GetPaneImpQt(const VelUIPane& pane) { return dynamic_cast<VelUIPaneImpQt*>(GetPaneImp(pane)); }

QPainter* GetPainterFromPane(const VelUIPane& pane)
{
  VelUIPaneImpQt* half = GetPaneImpQt(pane);
  return half ? half->GetPainter() : nullptr;
}

VelUIPaneImpQt::VelUIPaneImpQt(VelUIPane& pane, QWidget* widget) : VelUIPaneImp(pane), mWidget(widget) {}

VelUIPaneImpQt::~VelUIPaneImpQt()
{
  if (auto* paneWidget = dynamic_cast<VelUIPaneWidgetQt*>(mWidget.data()))
    paneWidget->ForgetPane();
  if (mWidget && mToolTips)
    mWidget->removeEventFilter(mToolTips.get());
  delete mWidget.data();
}

void VelUIPaneImpQt::SetWidget(QWidget* widget)
{
  if (widget == mWidget.data())
    return;
  if (mWidget && mToolTips)
    mWidget->removeEventFilter(mToolTips.get());
  delete mWidget.data();
  mWidget = widget;
  if (mWidget && mToolTips) {
    mWidget->installEventFilter(mToolTips.get());
    ApplyFocusPolicy();
  }
}

void VelUIPaneImpQt::SetFocusPolicy(unsigned int) { ApplyFocusPolicy(); }

bool VelUIPaneImpQt::TakesTabFocus() const
{
  return mWidget && (mWidget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !mWidget->focusProxy();
}

void VelUIPaneImpQt::ApplyFocusPolicy()
{
  // Native controls keep the policy Qt and the style give them (fields and popups by click and
  // Tab, buttons as the desktop's style says); the plain pane widget takes its pane's.
  if (auto* widget = dynamic_cast<VelUIPaneWidgetQt*>(mWidget.data()))
    widget->setFocusPolicy(widget->FocusPolicyFor(GetPane().GetFocusPolicy()));
}

void VelUIPaneImpQt::Initialize()
{
  if (!mWidget || mToolTips)
    return;
  const unsigned int classID = GetPane().GetClassID();
  const bool toolTips = classID != FourCC("cont") && classID != FourCC("sgmt");
  mToolTips = std::make_unique<PaneEventFilter>(GetPane(), toolTips);
  mWidget->installEventFilter(mToolTips.get());
  ApplyFocusPolicy();
  // Moves without a button reach the window (Qt drops them at widgets that do not track).
  mWidget->setMouseTracking(true);
  AttachToParentWidget();
  ApplyThemeFont();
}

void VelUIPaneImpQt::Finalize()
{
  if (mWidget && mToolTips)
    mWidget->removeEventFilter(mToolTips.get());
  mToolTips.reset();
  mFinalized = true;
}

void* VelUIPaneImpQt::GetPlatformHandle() const { return mWidget.data(); }

void VelUIPaneImpQt::SetText(const Uni16String& text) { mText = text; }

Uni16String VelUIPaneImpQt::GetText() const { return mText; }

bool VelUIPaneImpQt::MoveToParentWidget()
{
  if (!mWidget)
    return false;
  QWidget* parentWidget = nullptr;
  for (const VelUIPane* ancestor = GetPane().GetParent(); ancestor; ancestor = ancestor->GetParent()) {
    if (VelUIPaneImpQt* half = GetPaneImpQt(*ancestor); half && half->GetWidget()) {
      parentWidget = half->GetWidget();
      break;
    }
    if (!IsPaneLightweight(*ancestor))
      break; // a heavy ancestor of another platform
  }
  if (!parentWidget || mWidget->parentWidget() == parentWidget)
    return false;
  mWidget->setParent(parentWidget);
  return true;
}

void VelUIPaneImpQt::AttachToParentWidget()
{
  if (MoveToParentWidget())
    mWidget->setVisible(mVisible);
}

void VelUIPaneImpQt::ApplyThemeFont() const
{
  if (!mWidget)
    return;
  const QFont theme = GetThemeFont(GetThemeControlSize(GetPane()));
  const QFont& current = mWidget->font();
  // Mostly the size is right already: no font is copied and compared then.
  if (theme.pointSizeF() > 0 ? current.pointSizeF() == theme.pointSizeF()
                             : theme.pixelSize() <= 0 || current.pixelSize() == theme.pixelSize())
    return;
  QFont font = current;
  if (theme.pointSizeF() > 0)
    font.setPointSizeF(theme.pointSizeF());
  else if (theme.pixelSize() > 0)
    font.setPixelSize(theme.pixelSize());
  if (font != mWidget->font())
    mWidget->setFont(font);
}

void VelUIPaneImpQt::SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle)
{
  if (!mWidget)
    return;
  const bool attached = MoveToParentWidget();
  ApplyThemeFont();
  VelSys::TemplateRectangle<int> frame = rectangle;
  for (const VelUIPane* ancestor = GetPane().GetParent(); ancestor && IsPaneLightweight(*ancestor);
       ancestor = ancestor->GetParent()) {
    const VelSys::TemplateRectangle<int>& local = ancestor->GetLocalBounds();
    frame.MoveBy(local.left, local.top);
  }
  mWidget->setGeometry(ToQRect(frame));
  // Shown once it has its place: a widget shown before it has a size is first sized to its own
  // hint, and shown into a visible window it is moved and repainted twice.
  if (attached)
    mWidget->setVisible(mVisible);
}

void VelUIPaneImpQt::RemoveSubPane(VelUIPane* child)
{
  // While this pane is destroyed its children go one by one, each deleting its widget where it
  // is: only the top of the removed tree leaves the window. Detaching each child would walk the
  // window's focus chain once per widget.
  if (!child || mFinalized)
    return;
  if (VelUIPaneImpQt* half = GetPaneImpQt(*child); half && half->GetWidget() && half->GetWidget()->parentWidget()) {
    half->GetWidget()->hide();
    // A child that is being destroyed deletes its widget right after: only a pane that lives on
    // leaves the window.
    if (!half->mFinalized)
      half->GetWidget()->setParent(nullptr);
  }
}

void VelUIPaneImpQt::InvalidateRect(const VelSys::TemplateRectangle<int>* rectangle)
{
  if (!mWidget)
    return;
  if (rectangle)
    mWidget->update(ToQRect(*rectangle));
  else
    mWidget->update();
}

void VelUIPaneImpQt::DrawNow()
{
  if (mWidget)
    mWidget->repaint();
}

void VelUIPaneImpQt::DrawChildFocusRing()
{
  if (!mWidget || !mPainter)
    return;
  VelUIPane& pane = GetPane();
  for (unsigned int i = 0; i < pane.GetNrSubPanes(); ++i) {
    const VelUIPane* child = pane.GetSubPane(i);
    if (!child->IsFocusFrameEnabled() || !child->IsDeepEnabled() || !child->HasFocus())
      continue;
    QStyleOptionFocusRect option;
    option.initFrom(mWidget);
    option.rect = ToQRect(child->GetContentAdjustedLocalBounds());
    option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
    mWidget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, mPainter, mWidget);
  }
}

void VelUIPaneImpQt::SetEnabled(bool enabled)
{
  mEnabled = enabled;
  if (mWidget)
    mWidget->setEnabled(enabled);
}

bool VelUIPaneImpQt::IsEnabled() const { return mEnabled; }

void VelUIPaneImpQt::SetFocused(bool focused)
{
  if (!mWidget)
    return;
  if (focused)
    mWidget->setFocus(Qt::OtherFocusReason);
  else if (mWidget->hasFocus())
    mWidget->clearFocus();
}

bool VelUIPaneImpQt::IsFocused() const
{
  if (!mWidget || !GetPane().GetWindow())
    return false;
  return mWidget->hasFocus();
}

void VelUIPaneImpQt::SetVisible(bool visible)
{
  if (visible == mVisible)
    return;
  mVisible = visible;
  if (mWidget && mWidget->parentWidget())
    mWidget->setVisible(visible);
}

bool VelUIPaneImpQt::IsVisible() const { return mVisible; }

VelSys::TemplateRectangle<int> VelUIPaneImpQt::GetStandardSize() const
{
  if (!mWidget)
    return {};
  return {0, 0, std::min(mWidget->height(), 22), mWidget->width()};
}

VelUIDrawingImage* VelUIPaneImpQt::CreateImageOfPane() const
{
  if (!mWidget)
    return nullptr;
  const QImage shot = mWidget->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // A 70 % opaque picture, as a drag shows it.
  QImage faded(shot.size(), QImage::Format_ARGB32_Premultiplied);
  faded.fill(Qt::transparent);
  {
    QPainter painter(&faded);
    painter.setOpacity(0.7);
    painter.drawImage(0, 0, shot);
  }
  auto image = std::make_unique<VelUIDrawingImage>(VelUIDrawingImage::kFormatPremultipliedARGB,
                                                   static_cast<unsigned>(faded.width()),
                                                   static_cast<unsigned>(faded.height()));
  unsigned char* pixels = image->GetPixelData();
  if (!pixels)
    return nullptr;
  // The toolkit keeps alpha, red, green, blue in this byte order.
  for (int y = 0; y < faded.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(faded.constScanLine(y));
    unsigned char* out = pixels + static_cast<std::uint64_t>(y) * image->GetScanLineSize();
    for (int x = 0; x < faded.width(); ++x) {
      const QRgb pixel = line[x];
      *out++ = static_cast<unsigned char>(qAlpha(pixel));
      *out++ = static_cast<unsigned char>(qRed(pixel));
      *out++ = static_cast<unsigned char>(qGreen(pixel));
      *out++ = static_cast<unsigned char>(qBlue(pixel));
    }
  }
  image->UpdateImage();
  return image.release();
}

// The generic widget ----------------------------------------------------------------------------

VelUIPaneWidgetQt::VelUIPaneWidgetQt(VelUIPane& pane, QWidget* parent) : QWidget(parent), mPane(&pane)
{
  setAttribute(Qt::WA_NoSystemBackground, false);
  setMouseTracking(true);
}

VelUIPaneWidgetQt::~VelUIPaneWidgetQt() = default;

Qt::FocusPolicy VelUIPaneWidgetQt::FocusPolicyFor(unsigned int paneBits) const
{
  int policy = Qt::NoFocus;
  if (paneBits & 1)
    policy |= Qt::ClickFocus;
  if (paneBits & 2)
    policy |= Qt::TabFocus;
  return static_cast<Qt::FocusPolicy>(policy);
}

// A focused pane with its own widget and its frame enabled: its parent's ring would lie under
// this widget.
bool VelUIPaneWidgetQt::ShowsFocusFrame() const { return mPane && mPane->IsFocusFrameEnabled() && hasFocus(); }

bool VelUIPaneWidgetQt::TakesSpaceAsPress() const { return mPane && (mPane->GetFocusPolicy() & 4) != 0; }

void VelUIPaneWidgetQt::PressByKey()
{
  if (mPane && mPane->IsDeepEnabled() && mPane->IsDeepVisible())
    mPane->DoHitAction({0, ToModifierBits(QGuiApplication::keyboardModifiers()) & kModifierMask});
}

void VelUIPaneWidgetQt::keyPressEvent(QKeyEvent* event)
{
  if (event->key() == Qt::Key_Space && TakesSpaceAsPress()) {
    if (!event->isAutoRepeat())
      mSpaceDown = true;
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

void VelUIPaneWidgetQt::keyReleaseEvent(QKeyEvent* event)
{
  if (event->key() != Qt::Key_Space || !TakesSpaceAsPress()) {
    QWidget::keyReleaseEvent(event);
    return;
  }
  event->accept();
  if (event->isAutoRepeat() || !mSpaceDown)
    return;
  mSpaceDown = false;
  PressByKey();
}

void VelUIPaneWidgetQt::focusOutEvent(QFocusEvent* event)
{
  mSpaceDown = false;
  QWidget::focusOutEvent(event);
}

void VelUIPaneWidgetQt::paintEvent(QPaintEvent* event)
{
  if (!mPane)
    return;
  VelUIPaneImpQt* half = GetPaneImpQt(*mPane);
  if (!half)
    return;
  QPainter painter(this);
  half->SetPainter(&painter);
  {
    VelUIDrawingQt drawing(painter, this, mPane);
    VelUIPaintScope scope(*mPane, drawing);
    half->OnDraw(ToRectangle(event->rect()));
  }
  half->SetPainter(nullptr);
  if (auto* containing = dynamic_cast<VelUIPaneContainingImpQt*>(half); containing && containing->GetBorderType() == 1) {
    VelUIDrawingQt frame(painter, this);
    frame.DrawListBoxFrame(ToRectangle(rect()), isActiveWindow());
  }
  if (ShowsFocusFrame()) {
    painter.end();
    DrawFocusFrame(*this);
  }
}

void VelUIPaneWidgetQt::mousePressEvent(QMouseEvent* event)
{
  if (!mPane)
    return;
  mClicks.Press(*event);
  mDragOffered = false;
  mPrimaryPressed = event->button() == Qt::LeftButton;

  const unsigned int modifiers = ToModifierBits(event->modifiers()) & kModifierMask;
  // The pressed pane, or the first focusable ancestor, takes the focus first.
  if (!mPane->HasFocus()) {
    for (VelUIPane* pane = mPane; pane; pane = pane->GetParent()) {
      if (pane->IsDeepEnabled() && pane->IsDeepVisible() && (pane->GetFocusPolicy() & 1)) {
        pane->SetFocus();
        break;
      }
    }
  }
  // Either may delete the pane; the widget then forgets it.
  QPointer<VelUIPaneWidgetQt> self(this);
  const QPointF global = event->globalPosition();
  if (VelUIWindow* window = mPane->GetWindow()) {
    MouseButtonActionParameters parameters;
    parameters.down = true;
    parameters.vertical = global.y();
    parameters.horizontal = global.x();
    parameters.modifiers = modifiers;
    parameters.button = event->button() == Qt::LeftButton ? 0 : event->button() == Qt::RightButton ? 1 : 2;
    parameters.clickCount = mClicks.GetCount();
    window->OnMouseDown(parameters);
  }
  if (!self || !mPane)
    return;
  VelSys::TemplatePoint<double> location(global.y(), global.x());
  mPane->GlobalToContentCoordinates(location);
  mPane->DoClickAction(VelUIPane::ClickActionParameters(location, modifiers, mClicks.GetCount()));
  event->accept();
}

void VelUIPaneWidgetQt::mouseMoveEvent(QMouseEvent* event)
{
  QPointer<VelUIPaneWidgetQt> self(this);
  // The window reports the move or drag itself; only the widget that took the press offers a
  // drag (the pane's ancestors are asked by the drag's start).
  event->ignore();
  if (mPane && !mDragOffered && mPrimaryPressed && (event->buttons() & Qt::LeftButton) &&
      (event->position().toPoint() - mClicks.GetPosition()).manhattanLength() >= QApplication::startDragDistance()) {
    mDragOffered = true;
    const QPointF global = event->globalPosition();
    VelSys::TemplatePoint<double> location(global.y(), global.x());
    mPane->GlobalToContentCoordinates(location);
    // The platform's drag runs inside the start; the source lives until the next press ends.
    std::unique_ptr<VelUIDragSource> source = VelUIDragSource::StartDragFromPane(mPane, location);
    if (!self)
      return;
    if (source)
      event->accept(); // the drag has run: the move is over
    mDragSource = std::move(source);
  }
}

void VelUIPaneWidgetQt::mouseReleaseEvent(QMouseEvent* event)
{
  mDragSource.reset();
  mPrimaryPressed = false;
  if (!mPane)
    return;
  if (VelUIWindow* window = mPane->GetWindow()) {
    const QPointF global = event->globalPosition();
    MouseButtonActionParameters parameters;
    parameters.down = false;
    parameters.vertical = global.y();
    parameters.horizontal = global.x();
    parameters.modifiers = ToModifierBits(event->modifiers()) & kModifierMask;
    parameters.button = event->button() == Qt::LeftButton ? 0 : event->button() == Qt::RightButton ? 1 : 2;
    parameters.clickCount = mClicks.GetCount();
    window->OnMouseUp(parameters);
  }
  event->accept();
}

// The window's root pane --------------------------------------------------------------------------

VelUIPaneWindowPaneImpQt::VelUIPaneWindowPaneImpQt(VelUIPane& pane) : VelUIPaneImpQt(pane) {}

void VelUIPaneWindowPaneImpQt::Create(VelUIWindow* window, const VelSys::TemplateRectangle<int>& bounds)
{
  VelUIWindowImpQt* windowHalf = GetWindowImpQt(window);
  QWidget* windowWidget = windowHalf ? windowHalf->GetWidget() : nullptr;
  auto* widget = new VelUIPaneWidgetQt(GetPane(), windowWidget);
  // Below the window's menu bar and toolbar, when it shows them.
  const int top = windowHalf ? windowHalf->GetClientTop() : 0;
  widget->setGeometry(0, top, std::max(bounds.GetWidth(), 0), std::max(bounds.GetHeight(), 0));
  widget->setAutoFillBackground(true);
  SetWidget(widget);
  if (windowWidget)
    widget->show();
}

void VelUIPaneWindowPaneImpQt::SetControlRectangle(const VelSys::TemplateRectangle<int>& rectangle)
{
  QWidget* widget = GetWidget();
  if (!widget)
    return;
  VelUIWindowImpQt* windowHalf = GetWindowImpQt(GetPane().GetWindow());
  const int top = windowHalf ? windowHalf->GetClientTop() : 0;
  widget->setGeometry(0, top, std::max(rectangle.GetWidth(), 0), std::max(rectangle.GetHeight(), 0));
}

} // namespace VelUI

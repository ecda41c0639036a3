/*
 * Carries drawing operations from VelUIDrawingBase through its half to whatever is being painted.
 * A VelUIPaintScope pushes a pane and its context's half onto a shared stack; a pane drawing's
 * half looks there in Begin, saves the target's state, pushes the transform and clip, and forwards
 * operations until End restores that state. Without a target it keeps only transform, text
 * position and font, in its own stack. The drawing composes the transform itself and reads it back
 * from the half only on Restore. Halves come from the installed factory, or else from one made on
 * first use.
 */
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Controls/VelUIDrawingBaseImp.h"
#include "VelUI/Controls/VelUIDrawingImpFactory.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"
#include <vector>

namespace VelUI {

namespace {

using Matrix = VelUIDrawingBase::Matrix;
using Point = VelUIDrawingBase::Point;
using RectD = VelUIDrawingBase::RectD;

// One running paint. Both pointers are borrowed, so the pane and the half have to outlive the
// scope that pushed them.
struct Paint {
  const VelUIPane* pane;
  VelUIDrawingBaseImp* target;
};

// The panes being painted, innermost last. Main thread only, as all drawing.
std::vector<Paint>& Paints()
{
  // A function-local static is built on first use, so it does not depend on the initialisation
  // order of other translation units.
  static std::vector<Paint> paints;
  return paints;
}

// The pane whose surface a pane draws into: itself, or its nearest ancestor with a native element.
const VelUIPane* PaintedPaneOf(const VelUIPane* pane)
{
  // Climbs past lightweight panes; a chain without any native element, or a null pane, ends in
  // null.
  while (pane && IsPaneLightweight(*pane))
    pane = pane->GetParent();
  return pane;
}

// The height of the window's content, which bottom-up window coordinates are flipped about;
// without a window, the height of the top-most pane.
int WindowHeightOf(const VelUIPane& pane)
{
  if (const VelUIWindow* window = pane.GetWindow()) {
    VelUIPane::Rectangle box;
    window->GetContentBoundingBox(box);
    return box.GetHeight();
  }
  // This fallback lets a pane tree that is not yet in a window still get a transform.
  const VelUIPane* top = &pane;
  while (top->GetParent())
    top = top->GetParent();
  return top->GetLocalBounds().GetHeight();
}

// The half of a pane drawing: between Begin and End it forwards every operation to the paint
// target of the pane, whose state it saves on Begin and restores on End.
class VelUIDrawingPaneImp : public VelUIDrawingImp, public VelUIDrawingStateImp {
public:
  // No target is looked up here. The drawing is still under construction, and the transform it
  // sets first lands in this half's own state.
  VelUIDrawingPaneImp(VelUIDrawing& drawing, const VelUIPane* pane)
      : VelUIDrawingStateImp(drawing), mPane(pane)
  {
  }
  // The call resolves to this class's End, as virtual calls in a destructor do not reach further
  // derived classes. It runs while the drawing is being torn down, so End must not use GetDrawing.
  ~VelUIDrawingPaneImp() override { End(); }

  bool Begin() override
  {
    // A repeated Begin must not save again, because End restores only once.
    if (mTarget)
      return true;
    // The target found here is kept until End; a scope opened later for the same pane does not
    // redirect this drawing.
    mTarget = VelUIPaintScope::FindTarget(mPane);
    if (!mTarget)
      return false;
    // Save comes first so that the Restore in End also takes back the transform and clip set
    // below. mTarget is already set at this point, which is why the transform reaches the target
    // and not this half's own state.
    mTarget->Save();
    // Pushes the drawing's whole transform down to the target.
    GetDrawing().ConcatTransform(Matrix());
    if (mPane)
      mTarget->SetClipRectangle(RectD(mPane->GetClipRect()));
    return true;
  }
  bool End() override
  {
    if (!mTarget)
      return false;
    // The target may be gone when a drawing outlives the paint.
    if (IsTargetAlive())
      mTarget->Restore();
    // Cleared even when the target has gone, so that the drawing can begin again in a later paint.
    mTarget = nullptr;
    return true;
  }
  bool HasTarget() const { return mTarget && IsTargetAlive(); }
  bool CanBegin() const { return mTarget || VelUIPaintScope::FindTarget(mPane); }

  // The target is checked afresh on every call. State calls fall back to the half's own stack, so
  // a Save and its Restore have to fall on the same side of Begin and of End; otherwise they act
  // on different stacks.
  void Save() override { Target() ? Target()->Save() : VelUIDrawingStateImp::Save(); }
  void Restore() override { Target() ? Target()->Restore() : VelUIDrawingStateImp::Restore(); }
  void Scale(double sx, double sy) override
  {
    Target() ? Target()->Scale(sx, sy) : VelUIDrawingStateImp::Scale(sx, sy);
  }
  void SetCTM(const Matrix& matrix) override
  {
    Target() ? Target()->SetCTM(matrix) : VelUIDrawingStateImp::SetCTM(matrix);
  }
  // VelUIDrawingBase::Restore reads this right after restoring, so both must choose between target
  // and own state in the same way.
  Matrix GetCTM() const override { return Target() ? Target()->GetCTM() : VelUIDrawingStateImp::GetCTM(); }
  void BeginPath(VelUIDrawingBase::PaintOperatorHint hint) override
  {
    // Without a target, path, paint and clip calls are dropped; nothing is queued for a later
    // Begin.
    if (Target())
      Target()->BeginPath(hint);
  }
  void MoveTo(const Point& point) override
  {
    if (Target())
      Target()->MoveTo(point);
  }
  void LineTo(const Point& point) override
  {
    if (Target())
      Target()->LineTo(point);
  }
  void CurveTo(const Point& control1, const Point& control2, const Point& end) override
  {
    if (Target())
      Target()->CurveTo(control1, control2, end);
  }
  void ArcTo(const Point& first, const Point& second, double radius) override
  {
    if (Target())
      Target()->ArcTo(first, second, radius);
  }
  void AngleArc(const Point& centre, double radius, double start, double end) override
  {
    if (Target())
      Target()->AngleArc(centre, radius, start, end);
  }
  void ClosePath() override
  {
    if (Target())
      Target()->ClosePath();
  }
  void EndPath() override
  {
    if (Target())
      Target()->EndPath();
  }
  void SetFillColor(const VelUIRGBColor& color, double alpha) override
  {
    if (Target())
      Target()->SetFillColor(color, alpha);
  }
  void SetStrokeColor(const VelUIRGBColor& color, double alpha) override
  {
    if (Target())
      Target()->SetStrokeColor(color, alpha);
  }
  void SetStrokeWidth(double width) override
  {
    if (Target())
      Target()->SetStrokeWidth(width);
  }
  void SetStrokeStyle(VelUIDrawingBase::PenStyle style) override
  {
    if (Target())
      Target()->SetStrokeStyle(style);
  }
  void SetEnableAntialiasing(bool enable) override
  {
    if (Target())
      Target()->SetEnableAntialiasing(enable);
  }
  void Draw(VelUIDrawingBase::DrawMode mode) override
  {
    if (Target())
      Target()->Draw(mode);
  }
  void StrokeRectangle(const RectD& rectangle) override
  {
    if (Target())
      Target()->StrokeRectangle(rectangle);
  }
  void FillRectangle(const RectD& rectangle) override
  {
    if (Target())
      Target()->FillRectangle(rectangle);
  }
  void SetClipRectangle(const RectD& rectangle) override
  {
    if (Target())
      Target()->SetClipRectangle(rectangle);
  }
  RectD GetClipRectangle() const override { return Target() ? Target()->GetClipRectangle() : RectD(); }
  void SetTextPosition(const Point& point) override
  {
    Target() ? Target()->SetTextPosition(point) : VelUIDrawingStateImp::SetTextPosition(point);
  }
  Point GetTextPosition() const override
  {
    return Target() ? Target()->GetTextPosition() : VelUIDrawingStateImp::GetTextPosition();
  }
  // A size set before Begin stays in the half's own state. Begin hands over only the transform and
  // the pane's clip, so font and text position have to be set after it to reach the target.
  void SetFontSize(double size) override
  {
    Target() ? Target()->SetFontSize(size) : VelUIDrawingStateImp::SetFontSize(size);
  }
  void SelectFontByName(const char* name) override
  {
    Target() ? Target()->SelectFontByName(name) : VelUIDrawingStateImp::SelectFontByName(name);
  }
  void DrawText(const Uni16String& text) override
  {
    if (Target())
      Target()->DrawText(text);
  }
  void DrawTextBox(const Uni16String& text, const RectD& box, VelUIDrawingBase::TextAlign align,
                   VelUIDrawingBase::TextSize size, VelUIDrawingBase::TextWeight weight,
                   VelUIDrawingBase::TextTruncate truncate) override
  {
    if (Target())
      Target()->DrawTextBox(text, box, align, size, weight, truncate);
  }
  RectD GetTextExtent(const Uni16String& text) override
  {
    // Measuring needs no target: outside a paint the target of the pane's window is used
    // when there is one.
    if (VelUIDrawingBaseImp* target = Target() ? Target() : VelUIPaintScope::FindTarget(mPane))
      return target->GetTextExtent(text);
    // No paint covers the pane, so there is nothing to measure with and the caller gets a default
    // rectangle.
    return {};
  }
  void DrawImage(const VelUIDrawingImage& image, const RectD* rectangle) override
  {
    if (Target())
      Target()->DrawImage(image, rectangle);
  }
  void DrawListBoxFrame(const RectD& frame, bool active) override
  {
    if (Target())
      Target()->DrawListBoxFrame(frame, active);
  }

private:
  // Compares addresses and never dereferences mTarget, which may point to a half that no longer
  // exists. The scan takes at most one step per nested paint.
  bool IsTargetAlive() const
  {
    for (const Paint& paint : Paints())
      if (paint.target == mTarget)
        return true;
    return false;
  }
  VelUIDrawingBaseImp* Target() const { return HasTarget() ? mTarget : nullptr; }

  const VelUIPane* mPane;
  VelUIDrawingBaseImp* mTarget = nullptr;
};

} // namespace

// Halves ----------------------------------------------------------------------------------------

VelUIDrawingBaseImp::~VelUIDrawingBaseImp() = default;
// Defaults for a half that cannot draw: Begin answers false, which tells the caller that drawing
// has not started.
bool VelUIDrawingBaseImp::Begin() { return false; }
bool VelUIDrawingBaseImp::End() { return false; }
void VelUIDrawingBaseImp::SetClipRectangle(const RectD&) {}
RectD VelUIDrawingBaseImp::GetClipRectangle() const { return {}; }
void VelUIDrawingBaseImp::DrawListBoxFrame(const RectD&, bool) {}
VelUIDrawingImp::~VelUIDrawingImp() = default;
VelUIDrawingOffscreenImp::~VelUIDrawingOffscreenImp() = default;
VelUIDrawingOnImageImp::~VelUIDrawingOnImageImp() = default;

// Starts with one state, so that Save has a back element to copy and setters work before the first
// Save.
VelUIDrawingStateImp::VelUIDrawingStateImp(VelUIDrawingBase& drawing) : VelUIDrawingBaseImp(drawing), mStates(1) {}

void VelUIDrawingStateImp::Save() { mStates.push_back(mStates.back()); }

void VelUIDrawingStateImp::Restore()
{
  // The first state is never popped, so a Restore without a matching Save changes nothing.
  if (mStates.size() > 1)
    mStates.pop_back();
}

// VelUIDrawingBase::Scale does not come here; it composes the matrix itself and calls SetCTM.
// Scaling a half directly leaves the drawing's mCurrent behind until a Restore reads it back.
void VelUIDrawingStateImp::Scale(double sx, double sy) { Current().ctm.Precat(Matrix::Scaling(sx, sy)); }
void VelUIDrawingStateImp::SetCTM(const Matrix& matrix) { Current().ctm = matrix; }
Matrix VelUIDrawingStateImp::GetCTM() const { return Current().ctm; }
void VelUIDrawingStateImp::SetTextPosition(const Point& point) { Current().textPosition = point; }
Point VelUIDrawingStateImp::GetTextPosition() const { return Current().textPosition; }
void VelUIDrawingStateImp::SetFontSize(double size) { Current().fontSize = size; }
// Null selects the empty name, as a string must not be assigned from a null pointer.
void VelUIDrawingStateImp::SelectFontByName(const char* name) { Current().fontName = name ? name : ""; }

// The drawing ------------------------------------------------------------------------------------

VelUIDrawingBase::VelUIDrawingBase(const Matrix& base)
    : VelUIDrawingBase(base, VelUIDrawingImpFactory::Instance()->CreateDrawingBaseImp(this))
{
}

VelUIDrawingBase::VelUIDrawingBase(const Matrix& base, VelUIDrawingBaseImp* half)
    : mCurrent(base), mBase(base), mImp(half)
{
  // A factory may answer null, as the default CreateDrawingOffscreenImp does. A half that only
  // keeps state then stands in, so the forwarding methods can use mImp without a check.
  if (!mImp)
    mImp = std::make_unique<VelUIDrawingStateImp>(*this);
  // The half starts with the drawing's transform, so that a Restore before any other transform
  // reads back the base.
  mImp->SetCTM(mCurrent);
}

VelUIDrawingBase::~VelUIDrawingBase() = default;

bool VelUIDrawingBase::Begin() { return mImp->Begin(); }
bool VelUIDrawingBase::End() { return mImp->End(); }
void VelUIDrawingBase::Save() { mImp->Save(); }

void VelUIDrawingBase::Restore()
{
  mImp->Restore();
  // The half keeps the stack of transforms, and the drawing has none. Without this line the next
  // ConcatTransform or PrecatTransform would build on the transform that was just undone.
  mCurrent = mImp->GetCTM();
}

void VelUIDrawingBase::PushTransform() { mImp->SetCTM(mCurrent); }

void VelUIDrawingBase::ConcatTransform(const Matrix& matrix)
{
  Matrix inverse; // the identity when the base cannot be inverted
  inverse.InvertFrom(mBase);
  // Read right to left: apply the current transform, go back to the base frame, apply the matrix
  // there, then the base again. After Translate(10, 0), Scale(2) takes drawing x 0 to 10 and then
  // to 20 in the base frame, so earlier offsets are scaled too.
  mCurrent = mBase * matrix * inverse * mCurrent;
  PushTransform();
}

void VelUIDrawingBase::Scale(double sx, double sy) { ConcatTransform(Matrix::Scaling(sx, sy)); }

void VelUIDrawingBase::PrecatTransform(const Matrix& matrix)
{
  // The matrix is the rightmost factor and meets the point first. After Translate(10, 0), a
  // scaling by 2 given here leaves drawing x 0 at 10 in the base frame, where ConcatTransform
  // would move it to 20.
  mCurrent = mCurrent * matrix;
  PushTransform();
}

void VelUIDrawingBase::BeginPath(PaintOperatorHint hint) { mImp->BeginPath(hint); }
void VelUIDrawingBase::MoveTo(const Point& point) { mImp->MoveTo(point); }
void VelUIDrawingBase::LineTo(const Point& point) { mImp->LineTo(point); }
void VelUIDrawingBase::CurveTo(const Point& control1, const Point& control2, const Point& end)
{
  mImp->CurveTo(control1, control2, end);
}
void VelUIDrawingBase::ArcTo(const Point& first, const Point& second, double radius) { mImp->ArcTo(first, second, radius); }
void VelUIDrawingBase::AngleArc(const Point& centre, double radius, double startAngle, double endAngle)
{
  mImp->AngleArc(centre, radius, startAngle, endAngle);
}
void VelUIDrawingBase::ClosePath() { mImp->ClosePath(); }
void VelUIDrawingBase::EndPath() { mImp->EndPath(); }
void VelUIDrawingBase::StrokePath() { mImp->Draw(kDrawStroke); }
void VelUIDrawingBase::FillPath(FillMode mode) { mImp->Draw(mode == kFillNonZero ? kDrawFill : kDrawEOFill); }
void VelUIDrawingBase::Draw(DrawMode mode) { mImp->Draw(mode); }
void VelUIDrawingBase::SetEnableAntialiasing(bool enable) { mImp->SetEnableAntialiasing(enable); }
void VelUIDrawingBase::SetFillColor(const VelUIRGBColor& color, double alpha) { mImp->SetFillColor(color, alpha); }
void VelUIDrawingBase::SetStrokeColor(const VelUIRGBColor& color, double alpha) { mImp->SetStrokeColor(color, alpha); }
void VelUIDrawingBase::SetStrokeWidth(double width) { mImp->SetStrokeWidth(width); }
void VelUIDrawingBase::SetStrokeStyle(PenStyle style) { mImp->SetStrokeStyle(style); }
void VelUIDrawingBase::StrokeRectangle(const RectD& rectangle) { mImp->StrokeRectangle(rectangle); }
void VelUIDrawingBase::FillRectangle(const RectD& rectangle) { mImp->FillRectangle(rectangle); }
void VelUIDrawingBase::SetClipRectangle(const RectD& rectangle) { mImp->SetClipRectangle(rectangle); }
RectD VelUIDrawingBase::GetClipRectangle() const { return mImp->GetClipRectangle(); }
void VelUIDrawingBase::SetTextPosition(const Point& point) { mImp->SetTextPosition(point); }
Point VelUIDrawingBase::GetTextPosition() const { return mImp->GetTextPosition(); }
void VelUIDrawingBase::SetFontSize(double size) { mImp->SetFontSize(size); }
void VelUIDrawingBase::SelectFontByName(const char* name) { mImp->SelectFontByName(name); }

void VelUIDrawingBase::ShowText(const char* text)
{
  if (!text)
    text = "";
  const std::size_t length = std::char_traits<char>::length(text);
  // UTF-16 never needs more units than UTF-8 needs bytes, so the byte count plus a terminator is
  // enough: a four-byte character becomes two units in a buffer of five.
  std::vector<Uni16Char> buffer(length + 1);
  const int converted = VelSys::UTF8ToUni16Char(text, buffer.data(), static_cast<int>(buffer.size()));
  // A conversion that yields nothing or fails still reaches the half, as empty text.
  mImp->DrawText(converted > 0 ? Uni16String(buffer.data(), static_cast<std::size_t>(converted)) : Uni16String());
}

void VelUIDrawingBase::ShowText(const Uni16String& text) { mImp->DrawText(text); }

void VelUIDrawingBase::ShowText(const Uni16Char* text)
{
  mImp->DrawText(text ? Uni16String(text, static_cast<std::size_t>(VelSys::Uni16CharGetLength(text))) : Uni16String());
}

void VelUIDrawingBase::ShowTextBox(const Uni16String& text, const RectD& box, TextAlign align, TextSize size,
                                   TextWeight weight, TextTruncate truncate)
{
  mImp->DrawTextBox(text, box, align, size, weight, truncate);
}

RectD VelUIDrawingBase::GetTextExtent(const Uni16String& text) const { return mImp->GetTextExtent(text); }

void VelUIDrawingBase::DrawImage(const VelUIDrawingImage& image)
{
  if (image.IsValid())
    mImp->DrawImage(image, nullptr);
}

void VelUIDrawingBase::DrawImage(const VelUIDrawingImage& image, const RectD& rectangle)
{
  if (image.IsValid())
    mImp->DrawImage(image, &rectangle);
}

void VelUIDrawingBase::DrawListBoxFrame(const RectI& frame, bool active) { mImp->DrawListBoxFrame(RectD(frame), active); }

VelUIDrawingBaseImp* GetDrawingBaseImp(const VelUIDrawingBase& drawing) { return drawing.GetImp(); }

Matrix CalculateTransformationMatrixBasedOnPane(const VelUIPane* pane, VelUIDrawingBase::OriginLocation origin)
{
  if (!pane)
    return {};
  const VelUIPane::Rectangle& bounds = pane->GetWindowBounds();
  // Window bounds count y downwards from the top, while the result counts upwards; subtracting
  // from the height turns one into the other.
  const double height = WindowHeightOf(*pane);
  switch (origin) {
  case VelUIDrawingBase::kOriginBottomLeft:
    // With height 100 and a pane from top 10 to bottom 30, the offset is 70: local y 0 is the
    // pane's bottom edge and local y 20 lands on 90, its top.
    return {1, 0, 0, 1, double(bounds.left), height - bounds.bottom};
  case VelUIDrawingBase::kOriginBottomRight:
    // Local x is negated and counted from the right edge: with right at 120, local x 15 lands on
    // 105.
    return {-1, 0, 0, 1, double(bounds.right), height - bounds.bottom};
  case VelUIDrawingBase::kOriginTopLeft:
    // For the same pane the offset is 90 and y is negated, so local y 0 lands on 90 and local y 20
    // on 70.
    return {1, 0, 0, -1, double(bounds.left), height - bounds.top};
  case VelUIDrawingBase::kOriginTopRight:
    return {-1, 0, 0, -1, double(bounds.right), height - bounds.top};
  default:
    return {};
  }
}

// Paint scopes ------------------------------------------------------------------------------------

VelUIPaintScope::VelUIPaintScope(const VelUIPane& pane, VelUIDrawingBase& context)
{
  // Stores the half and not the drawing, so the context must stay alive and keep its half until
  // the scope ends.
  Paints().push_back({&pane, context.GetImp()});
}

// Removes the last entry without looking at it, so scopes have to end in the reverse order of
// their creation, as objects on the stack do.
VelUIPaintScope::~VelUIPaintScope() { Paints().pop_back(); }

VelUIDrawingBaseImp* VelUIPaintScope::FindTarget(const VelUIPane* pane)
{
  // The search is for the native pane, so a scope opened on a lightweight pane would never be
  // found.
  const VelUIPane* painted = PaintedPaneOf(pane);
  if (!painted)
    return nullptr;
  const std::vector<Paint>& paints = Paints();
  // Searches from the newest entry, so that the innermost of several scopes for one pane is found
  // first.
  for (auto paint = paints.rbegin(); paint != paints.rend(); ++paint)
    if (paint->pane == painted)
      return paint->target;
  return nullptr;
}

// Pane drawings ------------------------------------------------------------------------------------

VelUIDrawing::VelUIDrawing(const VelUIPane* pane, OriginLocation origin)
    : VelUIDrawingBase(CalculateTransformationMatrixBasedOnPane(pane, origin),
                       VelUIDrawingImpFactory::Instance()->CreateDrawingImp(this, pane)),
      mPane(pane), mDrawingImp(dynamic_cast<VelUIDrawingImp*>(GetImp()))
{
}

// The base class owns the half through mImp; mDrawingImp is a second view of the same object and
// must not be deleted. With a null half, mDrawingImp stays null while the base makes a state-only
// half.
VelUIDrawing::VelUIDrawing(const VelUIPane* pane, OriginLocation origin, VelUIDrawingImp* half)
    : VelUIDrawingBase(CalculateTransformationMatrixBasedOnPane(pane, origin), dynamic_cast<VelUIDrawingBaseImp*>(half)),
      mPane(pane), mDrawingImp(half)
{
}

// The half ends a drawing still open, giving the target back as it found it.
VelUIDrawing::~VelUIDrawing() = default;

bool VelUIDrawing::IsValid() const
{
  // The default pane half also counts a drawing that has already begun. For other kinds of half
  // only the paint stack can be asked.
  if (auto* half = dynamic_cast<const VelUIDrawingPaneImp*>(GetImp()))
    return half->CanBegin();
  return VelUIPaintScope::FindTarget(mPane) != nullptr;
}

// The factory --------------------------------------------------------------------------------------

namespace {
// An installed factory is not owned and takes precedence over the one MadeFactory keeps.
VelUIDrawingImpFactory* sInstance = nullptr;
VelUIDrawingImpFactory::FactoryMaker sPlatformMaker = nullptr;

VelUIDrawingImpFactory* MadeFactory()
{
  // Initialised once, on the first call that finds no installed factory. A platform maker set
  // after that has no effect, so it has to be registered before anything is drawn or any factory
  // colour is asked for.
  static std::unique_ptr<VelUIDrawingImpFactory> made =
      sPlatformMaker ? sPlatformMaker() : std::make_unique<VelUIDrawingImpFactory>();
  return made.get();
}
} // namespace

VelUIDrawingImpFactory::~VelUIDrawingImpFactory()
{
  // Only the installed factory clears the pointer; destroying a replaced one leaves its successor
  // installed.
  if (sInstance == this)
    sInstance = nullptr;
}

// MadeFactory is not called while a factory is installed, so a test that installs its own does not
// trigger the platform maker.
VelUIDrawingImpFactory* VelUIDrawingImpFactory::Instance() { return sInstance ? sInstance : MadeFactory(); }
void VelUIDrawingImpFactory::SetInstance(VelUIDrawingImpFactory* factory) { sInstance = factory; }
void VelUIDrawingImpFactory::SetPlatformFactoryMaker(FactoryMaker maker) { sPlatformMaker = maker; }
VelUIDrawingImpFactory::FactoryMaker VelUIDrawingImpFactory::GetPlatformFactoryMaker() { return sPlatformMaker; }

VelUIDrawingBaseImp* VelUIDrawingImpFactory::CreateDrawingBaseImp(VelUIDrawingBase* drawing)
{
  // The raw pointer passes to the drawing, whose constructor puts it into a unique_ptr.
  return new VelUIDrawingStateImp(*drawing);
}

VelUIDrawingBaseImp* VelUIDrawingImpFactory::CreateDrawingImp(VelUIDrawing* drawing, const VelUIPane* pane)
{
  // The half keeps the pane pointer for its target lookups, so the pane has to outlive the
  // drawing.
  return new VelUIDrawingPaneImp(*drawing, pane);
}

VelUIDrawingBaseImp* VelUIDrawingImpFactory::CreateDrawingOffscreenImp(VelUIDrawingOffscreen*,
                                                                       const VelSys::TemplateRectangle<int>&)
{
  return nullptr; // the drawing then keeps a half without a target
}

VelUIDrawingBaseImp* VelUIDrawingImpFactory::CreateDrawingOnImageImp(VelUIDrawingOnImage*, VelUIDrawingImage*)
{
  return nullptr;
}

VelUIRGBColor VelUIDrawingImpFactory::GetHighlightBackground() const { return {1.0f, 0.7f, 0.7f}; }
VelUIRGBColor VelUIDrawingImpFactory::GetKeyboardFocusIndicatorColor() const { return GetHighlightBackground(); }

VelUIRGBColor VelUIDrawingImpFactory::GetSystemColor(SystemColor role) const
{
  const auto byte = [](int red, int green, int blue) {
    // Places the byte in the high half of a 16-bit component: 232 becomes 59392 of 65535, about
    // 0.906.
    return VelUIRGBColor(red * 256.0f / 65535.0f, green * 256.0f / 65535.0f, blue * 256.0f / 65535.0f);
  };
  switch (role) {
  case SystemColor::kWindow: return byte(232, 232, 232);
  case SystemColor::kAlternateBase: return byte(237, 243, 254);
  case SystemColor::kMid: return {0.545f, 0.545f, 0.545f};
  case SystemColor::kHighlight: return GetHighlightBackground();
  case SystemColor::kBase: return {1.0f, 1.0f, 1.0f};
  // The text roles leave the switch and share the black below, as does a value outside the
  // enumeration.
  case SystemColor::kWindowText:
  case SystemColor::kText:
  case SystemColor::kHighlightedText: break;
  }
  return {0.0f, 0.0f, 0.0f};
}

VelUIDrawingImage* VelUIDrawingImpFactory::CreateIconImage(const VelSys::FileSpec&, const VelSys::TemplateRectangle<int>&)
{
  // This factory makes no icons, so callers have to be ready for null.
  return nullptr;
}

// Colours ------------------------------------------------------------------------------------------

namespace Colors {
VelUIRGBColor Black() { return {0.0f, 0.0f, 0.0f}; }
VelUIRGBColor White() { return {1.0f, 1.0f, 1.0f}; }
VelUIRGBColor HighlightBackground() { return VelUIDrawingImpFactory::Instance()->GetHighlightBackground(); }
// Fixed to black without asking the factory, unlike the highlight background it is used with.
VelUIRGBColor HighlightText() { return {0.0f, 0.0f, 0.0f}; }
VelUIRGBColor KeyboardFocusIndicatorColor() { return VelUIDrawingImpFactory::Instance()->GetKeyboardFocusIndicatorColor(); }
VelUIRGBColor System(SystemColor role) { return VelUIDrawingImpFactory::Instance()->GetSystemColor(role); }
VelUIRGBColor Mix(const VelUIRGBColor& from, const VelUIRGBColor& to, float amount)
{
  // Interpolates each component separately: amount 0 gives `from`, 1 gives `to`, and 0.25 from
  // black to white gives 0.25 throughout. The amount is not clamped, so values outside 0 to 1 run
  // past the two colours.
  return {from.red + (to.red - from.red) * amount, from.green + (to.green - from.green) * amount,
          from.blue + (to.blue - from.blue) * amount};
}
} // namespace Colors

} // namespace VelUI

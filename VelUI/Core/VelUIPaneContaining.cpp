/*
 * Implements a container pane that pairs a platform half with theme and frame drawing. Both
 * parented constructors get a half from the factory and finish in CreateContaining, while the root
 * constructor only looks up the half's containing interface. The border type is shared:
 * SetBorderType passes it to the half and renews the geometry, and DrawSelf later takes the
 * frame's width from the half's insets.
 */
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Controls/VelUIDrawingBase.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneContainingImp.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelUI/Core/VelUITheme.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIPaneContainingImp::~VelUIPaneContainingImp() = default;

// The factory receives this before the VelUIPane base is built, so it may keep the pointer but
// must not call the pane yet.
VelUIPaneContaining::VelUIPaneContaining(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateContainingImp(this))
{
  CreateContaining();
}

VelUIPaneContaining::VelUIPaneContaining(VelUIPane* parent, const Rectangle& bounds)
    : VelUIPane(parent, bounds, VelUIImpFactory::Instance()->CreateContainingImp(this))
{
  CreateContaining();
}

VelUIPaneContaining::VelUIPaneContaining(const Rectangle& bounds, std::unique_ptr<VelUIPaneImp> imp)
    : VelUIPane(bounds, std::move(imp))
{
  // May stay null; SetBorderType then skips the half but still records the type.
  mContainingImp = dynamic_cast<VelUIPaneContainingImp*>(GetImp());
}

VelUIPaneContaining::~VelUIPaneContaining() = default;

void VelUIPaneContaining::CreateContaining()
{
  // The cast goes across from the general half to its containing interface, so it needs a half
  // that implements both. The native element has to exist before InitPane runs.
  mContainingImp = dynamic_cast<VelUIPaneContainingImp*>(GetImp());
  if (mContainingImp)
    mContainingImp->Create(GetParent(), GetContentAdjustedLocalBounds());
  InitPane();
}

unsigned int VelUIPaneContaining::GetClassID() const { return VelSys::FourCC("cont"); }

void VelUIPaneContaining::SetBorderType(BorderType type)
{
  if (type == mBorderType)
    return;
  // Field and half change before UpdateGeometry, because the layout depends on the insets the half
  // answers for the new type.
  mBorderType = type;
  if (mContainingImp)
    mContainingImp->SetBorderType(type);
  UpdateGeometry();
}

namespace {

const VelUITheme* ThemeOf(const VelUIPane& pane)
{
  // A theme object set on the pane wins over a theme identifier; identifier 0 gives null, and no
  // background is drawn.
  if (pane.GetTheme())
    return pane.GetTheme();
  return pane.GetThemeID() ? VelUITheme::GetThemeByID(pane.GetThemeID()) : nullptr;
}

} // namespace

void VelUIPaneContaining::DrawSelf(const Rectangle&)
{
  if (const VelUITheme* theme = ThemeOf(*this)) {
    const unsigned int id = theme->GetID();
    const bool windowBackground = id == VelSys::FourCC("docu") || id == VelSys::FourCC("dlog");
    // A 'dlog' pane in a 'dlog' parent skips its background, but a 'dlog' pane in a 'docu' parent
    // draws it.
    if (!(windowBackground && GetParent() && GetParent()->GetThemeID() == id))
      theme->DrawBackground(this);
  }
  if (mBorderType != kBorderNone) {
    // The half answers the frame's width as its insets.
    const int outset = GetImp() ? GetImp()->GetInsets().top : 0;
    const Rectangle bounds = GetContentAdjustedLocalBounds();
    VelUIDrawing drawing(this);
    if (drawing.Begin()) {
      // With insets of 2 and bounds 100 high and 200 wide, the rectangle is (2, 2, 98, 198).
      drawing.DrawListBoxFrame(Rectangle(outset, outset, bounds.GetHeight() - outset, bounds.GetWidth() - outset),
                               IsEnabled());
      drawing.End();
    }
  }
  if (GetImp())
    GetImp()->DrawChildFocusRing();
}

// The frame is drawn according to IsEnabled, so a change of state needs a redraw.
void VelUIPaneContaining::EnableSelf() { Invalidate(); }

void VelUIPaneContaining::DisableSelf() { Invalidate(); }

} // namespace VelUI

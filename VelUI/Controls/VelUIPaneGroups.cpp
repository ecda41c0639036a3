#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIControlSupport.h"
#include "VelUI/Controls/VelUIPaneGroupImps.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIPaneImp.h"
#include "VelSys/FourCharCode.h"

namespace VelUI {

VelUIPaneGroupImp::~VelUIPaneGroupImp() = default;
VelUIPaneLabelledGroupImp::~VelUIPaneLabelledGroupImp() = default;
VelUIPaneDividerImp::~VelUIPaneDividerImp() = default;


VelUIPaneGroup::VelUIPaneGroup(VelUIPane* parent, unsigned int id)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateGroupImp(this))
{
  mGroupImp = RequireKindImp<VelUIPaneGroupImp>(*this, "a group");
  mGroupImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
}

VelUIPaneGroup::~VelUIPaneGroup() = default;

unsigned int VelUIPaneGroup::GetClassID() const { return VelSys::FourCC("pgrp"); }

void VelUIPaneGroup::EnableSelf() { Invalidate(); }

void VelUIPaneGroup::DisableSelf() { Invalidate(); }

VelUIPaneLabelledGroup::VelUIPaneLabelledGroup(VelUIPane* parent, unsigned int id, const Uni16String& title)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateLabelledGroupImp(this))
{
  mLabelledGroupImp = RequireKindImp<VelUIPaneLabelledGroupImp>(*this, "a labelled group");
  mLabelledGroupImp->Create(parent, GetContentAdjustedLocalBounds());
  InitPane();
  SetText(title);
}

VelUIPaneLabelledGroup::~VelUIPaneLabelledGroup() = default;

unsigned int VelUIPaneLabelledGroup::GetClassID() const { return VelSys::FourCC("lgrp"); }

bool VelUIPaneLabelledGroup::SetTextSelf(const Uni16String& text)
{
  const bool changed = VelUIPane::SetTextSelf(text);
  UpdateGeometry();
  return changed;
}

VelUIPaneLabel::VelUIPaneLabel(VelUIPane* parent, unsigned int id, const Uni16String& text)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateStaticTextImp(this))
{
  mStaticTextImp = RequireKindImp<VelUIPaneStaticTextImp>(*this, "a label");
  mStaticTextImp->Create(parent, GetContentAdjustedLocalBounds());
  mStaticTextImp->SetTextMultilined(false);
  mStaticTextImp->SetTextAlignment(kTextAlignRight);
  InitPane();
  SetText(text);
}

VelUIPaneLabel::~VelUIPaneLabel() = default;

unsigned int VelUIPaneLabel::GetClassID() const { return VelSys::FourCC("labl"); }

void VelUIPaneLabel::SetFontWeight(VelUITextFontWeight weight) { mStaticTextImp->SetFontWeight(weight); }

VelUIPaneDivider::VelUIPaneDivider(VelUIPane* parent, unsigned int id, Orientation orientation)
    : VelUIPane(parent, id, VelUIImpFactory::Instance()->CreateDividerImp(this)), mOrientation(orientation)
{
  mDividerImp = RequireKindImp<VelUIPaneDividerImp>(*this, "a divider");
  mDividerImp->Create(parent, GetContentAdjustedLocalBounds(), orientation);
  InitPane();
}

VelUIPaneDivider::~VelUIPaneDivider() = default;

unsigned int VelUIPaneDivider::GetClassID() const { return VelSys::FourCC("divi"); }

} // namespace VelUI

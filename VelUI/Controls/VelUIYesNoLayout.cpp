/*
 * Passes the geometry calls of a button row to a half that is chosen once, in the constructor, by
 * a maker shared by the whole program. The standard half nests its layouts in one horizontal box
 * and leaves the arithmetic to that box. SetImpMaker affects layouts built afterwards; a layout
 * that exists keeps its half.
 */
#include "VelUI/Controls/VelUIYesNoLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

namespace VelUI {

namespace {

VelUIYesNoLayout::ImpMaker& Maker()
{
  // Built at the first call, so a maker can be installed during static initialisation of another
  // source, whatever the order.
  static VelUIYesNoLayout::ImpMaker maker;
  return maker;
}

} // namespace

VelUIYesNoLayoutImp::~VelUIYesNoLayoutImp() = default;

VelUIStandardYesNoLayoutImp::VelUIStandardYesNoLayoutImp() : mRow(std::make_unique<VelUIBoxLayout>(kHorizontal, 2, 24))
{
  mAdded = new VelUIBoxLayout(kHorizontal, 0, 12);
  mRow->AddItem(mAdded, 0);
  mRow->AddItem(new VelUIAreaLayout(0, 0), 1);
  mGrid = new VelUIGridLayout(6, 1, 0, 12);
  for (unsigned int column = 0; column < 6; ++column)
    mGrid->SetColumnProportion(column, 0);
  mRow->AddItem(mGrid, 0);
}

VelUIStandardYesNoLayoutImp::~VelUIStandardYesNoLayoutImp() = default;

void VelUIStandardYesNoLayoutImp::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  mRow->SetGeometry(x, y, width, height);
}

void VelUIStandardYesNoLayoutImp::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  mRow->GetStandardSize(width, height);
}

void VelUIStandardYesNoLayoutImp::Place(Column column, VelUIPane* pane)
{
  // The column comes from the button's role and not from the order of the calls: Yes lands in
  // column 5 even when it is set first.
  mGrid->SetItem(column, 0, pane, kSizeHintFill, kSizeHintStandard);
}

void VelUIStandardYesNoLayoutImp::AddButton(VelUIPane* button, VelUIYesNoButtonType)
{
  mAdded->AddItem(button, 1, kSizeHintFill, kSizeHintStandard);
}

VelUIYesNoLayout::VelUIYesNoLayout() : mImp(Maker() ? Maker()() : nullptr)
{
  // Covers a maker that returns null as well as no maker, since the forwarding methods use mImp
  // unchecked.
  if (!mImp)
    mImp = std::make_unique<VelUIStandardYesNoLayoutImp>();
}

VelUIYesNoLayout::~VelUIYesNoLayout() = default;

void VelUIYesNoLayout::SetImpMaker(ImpMaker maker) { Maker() = std::move(maker); }

void VelUIYesNoLayout::SetGeometry(int x, int y, unsigned int width, unsigned int height)
{
  mImp->SetGeometry(x, y, width, height);
}

void VelUIYesNoLayout::GetStandardSize(unsigned int& width, unsigned int& height) const
{
  mImp->GetStandardSize(width, height);
}

} // namespace VelUI

#include "SnareUI/ContextualMenuPane.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Models/VelUIPaneLayout.h"

namespace SnareUI {

ContextualMenuPane::ContextualMenuPane(VelUI::VelUIPane* parent, RuleSheetDialogParameterID id,
                                       ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute)
    : VelUIPaneContaining(parent, 0u), mParameterID(id), mSetup(std::move(setup)), mExecute(std::move(execute))
{
}

ContextualMenuPane::ContextualMenuPane(VelUI::VelUIPane* parent, RuleSheetDialogParameterID id,
                                       ContextualMenuSetupFunction setup, ContextualMenuExecuteFunction execute,
                                       const Uni16String& label)
    : ContextualMenuPane(parent, id, std::move(setup), std::move(execute))
{
  mLabel = new VelUI::VelUIPaneLabel(this, 0u, label);
  SetLayout(new VelUI::VelUIPaneLayout(mLabel, VelUI::kSizeHintFill, VelUI::kSizeHintStandard));
}

ContextualMenuPane::~ContextualMenuPane() = default;

void ContextualMenuPane::SetContent(VelUI::VelUIPane* pane)
{
  SetLayout(new VelUI::VelUIPaneLayout(pane, VelUI::kSizeHintFill, VelUI::kSizeHintStandard));
}

void ContextualMenuPane::SetContent(VelUI::VelUILayout* layout) { SetLayout(layout); }

void ContextualMenuPane::DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point)
{
  if (mSetup)
    mSetup(menu, mParameterID, point);
}

void ContextualMenuPane::DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item)
{
  if (mExecute)
    mExecute(item);
}

} // namespace SnareUI

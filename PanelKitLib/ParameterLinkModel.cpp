/*
 * Marks the activity behind a widget's link dirty, accepting null links.
 */
#include "PanelKitLib/ParameterLinkModel.h"
#include "StepKernel/Activity.h"

namespace Halix {

void MarkActivityDirty(const ParameterLinkModel* link)
{
  if (link && link->mActivity)
    link->mActivity->SetActivityDirty(true);
}

} // namespace Halix

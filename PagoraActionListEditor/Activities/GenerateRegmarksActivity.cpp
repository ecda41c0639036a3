/*
 * Defines and registers an editor step whose state sits in two settings groups, which add their
 * own parameters, set their own defaults and are edited together in one pane.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/OpenPGFileSettings.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RegmarksSettings.h"
#include "Framework/RegistrationMarksPane.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

class GenerateRegmarksActivity : public ProcessorActivity {
public:
  GenerateRegmarksActivity() : ProcessorActivity(VelSys::FourCC("GRgM"), "GenerateRegmarks", 0), mOpenSettings(false)
  {
    // Switched off before AddParameters runs, so the group is already in that state when it adds
    // its parameters.
    mOpenSettings.mInkBooks.SetActive(false);
    mRegmarks.AddParameters(GetParameters());
    mOpenSettings.AddParameters(GetParameters());
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mOpenSettings.SetupDefaults();
    mRegmarks.SetupDefaults();
  }

private:
  RegmarksSettings mRegmarks;
  OpenPGFileSettings mOpenSettings;
};

// The shared marks pane, with the output-type row of generated marks.
VelUI::VelUIPane* GenerateRegmarksActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                              const StepKernel::acteditpartyp* edit)
{
  return new Halix::RegistrationMarksPane(parent, *this, edit, mRegmarks, mOpenSettings, true);
}

} // namespace PagoraProcessor

// The registration template needs the complete class, which is defined in this source, so it is
// instantiated here.
void generateRegmarksActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::GenerateRegmarksActivity>();
}

/*
 * Defines a step that holds an output template, a unit and two content flags, and the pane for
 * editing it. The constructor publishes four parameters, while the pane shows three of them: the
 * mapped-picture flag, the unit and the template. Parameters and widgets meet through their
 * four-character codes, which have to agree. While the pane is built, a localisation setup is
 * pushed for its texts and popped again at the end.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The two arrays are read in parallel: position 0 is "mm__" with "mm", position 1 is "inch" with
// "inch". A new unit needs an entry at the same position in both. Only the descriptions end in
// nullptr, and no count is passed to the model.
const int32_t sUnitTable[] = {FourCC("mm__"), FourCC("inch")};
const char* const sUnitTableDescriptions[] = {"mm", "inch", nullptr};

} // namespace

// Writes the document's picture list to a file. The default name has a blank before
// "_piclist" on purpose: stored lists rely on it.
class ExportPictureListActivity : public ProcessorActivity {
public:
  ExportPictureListActivity() : ProcessorActivity(FourCC("XPic"), "PictureList", 0), mTemplate("<file/> _piclist.picl", false, false)
  {
    // The flags are handed over by address and the unit as a pointer to its popup model, so the
    // parameters work on the members themselves. The codes are what the pane's GetLink calls refer
    // to; "BxIf" has no such call.
    auto& parameters = GetParameters();
    parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    parameters.push_back(new ActivityParameter(14, FourCC("Xmap"), &mAddMappedPicture, "AddMappedPicture"));
    parameters.push_back(new ActivityParameter(14, FourCC("BxIf"), &mAddBoxInfo, "AddBoxInfo"));
    parameters.push_back(new ActivityParameter(9, FourCC("Unit"), &mUnit, "Unit"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mAddMappedPicture = 0;
    mAddBoxInfo = 1;
    mTemplate.SetupDefault();
    // SetSelection takes a value from sUnitTable, whereas the 0 in mUnit's initialiser is a
    // position in it. Both lead to "mm__", so a reordered table would alter the initial state but
    // not this default.
    mUnit.SetSelection(FourCC("mm__"));
  }

private:
  class ExportPictureListActivityPane;

  int32_t mAddMappedPicture = 0;
  int32_t mAddBoxInfo = 1;
  StepKernel::Template mTemplate;
  VelGen::PopupDataModel mUnit{0, sUnitTable, sUnitTableDescriptions};
};


// The box information flag has no widget: the pane keeps whatever the step stores.
class ExportPictureListActivity::ExportPictureListActivityPane : public Halix::ActivityPane {
public:
  ExportPictureListActivityPane(VelUI::VelUIPane* parent, ExportPictureListActivity& activity,
                                const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Has to come before the first use of the text helper below, because the keys are looked up
    // under this setup.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(2, 3, 5, 5);
    grid->SetColumnProportion(0, 0);
    // The check box carries its own text, so it sits in column 0 and cell (1, 0) stays empty. The
    // two rows below it have a label in column 0 and the widget in column 1.
    grid->SetItem(0, 0,
                  new HalixCheckBox(this, activity.mAddMappedPicture, text("ADD_MAPPED_PICTURES"),
                                    GetLink(FourCC("Xmap"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(0, 1, new Halix::Label(this, text("UNITS"), GetLink(FourCC("Unit"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(1, 1, new HalixPopup(this, activity.mUnit, GetLink(FourCC("Unit"))), kSizeHintFill,
                  kSizeHintStandard);
    grid->SetItem(0, 2,
                  new Halix::Label(this, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                   GetLink(FourCC("Tmpl"))),
                  kSizeHintFill, kSizeHintStandard);
    grid->SetItem(1, 2, new Halix::TemplateButton(this, activity.mTemplate, GetLink(FourCC("Tmpl"))), kSizeHintFill,
                  kSizeHintStandard);
    SetLayout(grid);
    // Undoes the push above once the last text has been fetched; a lookup added after this point
    // would no longer run under that setup. GetWindow can return null, hence the test.
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* ExportPictureListActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new ExportPictureListActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void exportPictureListActivityInitialise()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ExportPictureListActivity>();
}

/*
 * Describes the step that imports registration marks: three stored parameters, the pane that edits
 * them and the call that registers the step. The constructor hands the address of each bound
 * member to a parameter, and the pane binds its widgets to the same members, so the stored and the
 * edited values are one and the same. The box is held as a value from sBoxTable, so the table, its
 * descriptions and the popup texts have to stay in the same order.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/RemoteFileBrowserInterface.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// 0 is the current box and 100 the selections; the page boxes in between count up.
const int32_t sBoxTable[] = {0, 1, 2, 3, 4, 5, 100};
// Paired with sBoxTable by position, with a nullptr after the last text: the seventh text,
// Selections, stands for 100. A box added to one table needs an entry at the same place in the
// other.
const char* const sBoxTableDescriptions[] = {"Current", "MediaBox", "CropBox", "BleedBox",
                                             "TrimBox", "ArtBox",   "Selections", nullptr};

} // namespace

class ImportRegistrationMarksActivity : public ProcessorActivity {
public:
  ImportRegistrationMarksActivity()
    : ProcessorActivity(FourCC("RegF"), "ImportRegmarks", 0x8000), mBox(0, sBoxTable, sBoxTableDescriptions)
  {
    StepKernel::ActivityParameterList& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, FourCC("Rfil"), &mMarksFile, "RegistrationMarks"));
    parameters.push_back(new ActivityParameter(9, FourCC("MBox"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(14, FourCC("MLay"), &mMergeLayers, "MergeLayers"));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mMarksFile.Reset();
    // Chosen by position here; position 0 holds the value 0, so this is the current box.
    mBox.SetSelectionIndex(0);
    mMergeLayers = 0;
  }

private:
  // Nested so that the pane can reach the private members it binds its widgets to.
  class ImportRegistrationMarksActivityPane;

  StepKernel::FileProperty mMarksFile;
  VelGen::PopupDataModel mBox;
  int32_t mMergeLayers = 0;
};

// The marks file, the box the marks are placed for and the merge-layers flag; the widgets write
// the activity.
class ImportRegistrationMarksActivity::ImportRegistrationMarksActivityPane : public Halix::ActivityPane {
public:
  ImportRegistrationMarksActivityPane(VelUI::VelUIPane* parent, ImportRegistrationMarksActivity& activity,
                                      const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    // Texts fetched through text() depend on this setup, so it stays pushed until the last widget
    // is made and is popped at the end of the constructor.
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto table = [](const char* key) {
      return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
    };
    auto* grid = new VelUI::VelUIGridLayout(2, 3, 5, 5);
    grid->SetColumnProportion(0, 0);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("MARKS"), GetLink(FourCC("Rfil"))));
    auto* marks = new HalixRemoteEditPath(this, activity.mMarksFile, GetLink(FourCC("Rfil")), kSelectFile);
    marks->SetMessage(table("SELECT MARKS FILE"));
    marks->SetPathFormat(VelUI::VelUIPaneStaticPath::kFormatName);
    place(1, 0, marks);
    place(0, 1, new Halix::Label(this, text("BOX"), GetLink(FourCC("MBox"))));
    std::vector<Uni16String> boxes;
    // Same order as sBoxTable, since the popup gets the texts without their values: the last of
    // the seven, SELECTIONS, must fall on 100.
    for (const char* key : {"CURRENT", "MEDIABOX", "CROPBOX", "BLEEDBOX", "TRIMBOX", "ARTBOX", "SELECTIONS"})
      boxes.push_back(table(key));
    place(1, 1, new HalixPopup(this, activity.mBox, boxes, GetLink(FourCC("MBox"))));
    place(0, 2, new Halix::Label(this, text("LAYERS"), GetLink(FourCC("MLay"))));
    place(1, 2, new HalixCheckBox(this, activity.mMergeLayers, text("MERGE LAYERS"), GetLink(FourCC("MLay"))));
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
  }
};

VelUI::VelUIPane* ImportRegistrationMarksActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                                     const StepKernel::acteditpartyp* edit)
{
  // The pane works on this object's own members, so the activity must outlive it.
  return new ImportRegistrationMarksActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void importRegmarksActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::ImportRegistrationMarksActivity>();
}

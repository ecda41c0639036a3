/*
 * Defines a step that stores a certification switch and thirteen texts, together with the pane
 * that edits them. One table drives the text parameters, and its index also selects the value in
 * mTexts, so the parameters, the pane rows and the named positions all depend on the table's
 * order. The switch and twelve texts are bound straight to the activity's members. The session
 * comment lives in the pane's editor until CommitChangesSelf copies it back, so it has its own
 * load, change and commit path.
 */
#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/ProcessorActivity.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/StringEditEntry.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Controls/VelUIAlertWindow.h"
#include "VelUI/Controls/VelUIPaneEditText.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"

#include <array>
#include <cstdint>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// An entry's position is also its index in mTexts. Inserting or reordering entries shifts the
// numbers in kTextRows, kSessionComment and the uses of mTexts[0].
struct TextField {
  // Case matters in these codes: C.st is Street and C.St is State.
  const char* key;
  const char* name;
};

// In member order; "Username" first.
constexpr std::array<TextField, 13> kTextFields = {{
  {"C.un", "Username"},
  {"C.dp", "Company"},
  {"C.st", "Street"},
  {"C.ci", "City"},
  {"C.St", "State"},
  {"C.pc", "PostalCode"},
  {"C.co", "Country"},
  {"C.ph", "Phone"},
  {"C.fx", "Fax"},
  {"C.em", "Email"},
  {"C.me", "Message"},
  {"C.su", "ShortUsername"},
  {"C.c1", "SessionComment"},
}};

constexpr const char* kDefaultUsername = "Orbelle Engine";

// The rows of the pane: label key and the field's position in kTextFields.
struct TextRow {
  const char* label;
  // For example, {"SHORT_USER_NAME", 11} is the second row, so mTexts[11] is shown directly below
  // the user name although it comes late in the table.
  std::size_t field;
};
constexpr std::array<TextRow, 12> kTextRows = {{
  {"USER_NAME", 0},
  {"SHORT_USER_NAME", 11},
  {"COMPANY", 1},
  {"STREET", 2},
  {"CITY", 3},
  {"STATE", 4},
  {"POSTAL_CODE", 5},
  {"COUNTRY", 6},
  {"PHONE", 7},
  {"FAX", 8},
  {"EMAIL", 9},
  {"MESSAGE", 10},
}};
// Index of SessionComment, the last of the thirteen entries. It has no entry in kTextRows because
// the pane builds its editor separately.
constexpr std::size_t kSessionComment = 12;

} // namespace

// Switches certified-PDF recording on and names who is responsible for it.
class CertifyActivity : public ProcessorActivity {
public:
  CertifyActivity() : ProcessorActivity(FourCC("CPDF"), "Certify", 0)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(14, FourCC("C.on"), &mCertifyOn, "CertifyOn"));
    // One index picks the code, the name and the storage, so a parameter cannot be paired with
    // another field's text.
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
      parameters.push_back(new ActivityParameter(18, FourCC(kTextFields[i].key), &mTexts[i], kTextFields[i].name));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mCertifyOn = 0;
    // Only this method fills in the user name; the constructor leaves it as the entry's own
    // initial value. The loop below therefore starts at 1, or it would clear the name again.
    mTexts[0].SetString(VelSys::Uni16StringFromUTF8(kDefaultUsername));
    for (std::size_t i = 1; i < mTexts.size(); ++i)
      mTexts[i].SetString(Uni16String());
  }

private:
  class CertifyActivityPane;

  int32_t mCertifyOn = 0;
  // The size comes from the table, so a field added there gets its storage without a change here.
  std::array<StepKernel::StringDataEntry, kTextFields.size()> mTexts;
};

// The switch, the user's details and the session comment. The comment is the one value kept in
// the pane while it is edited: typing marks the step changed, the commit stores it.
class CertifyActivity::CertifyActivityPane : public Halix::ActivityPane {
public:
  CertifyActivityPane(VelUI::VelUIPane* parent, CertifyActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mCertifyActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    // Turns a field index into its parameter link, so a row's label and entry share one code;
    // field 11 gives C.su.
    auto link = [this](std::size_t field) { return GetLink(FourCC(kTextFields[field].key)); };
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* switchRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    mCertifyOn =
      new HalixCheckBox(this, activity.mCertifyOn, text("CERTIFIED_PDF_ENABLED"), GetLink(FourCC("C.on")));
    switchRow->AddItem(mCertifyOn, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(switchRow, 0);

    auto* grid = new VelUI::VelUIGridLayout(2, 14, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    // Row 12 holds the comment editor and takes the spare height, while the twelve single-line
    // rows above get no proportion.
    grid->SetRowProportion(12, 1);
    for (unsigned int row = 0; row < kTextRows.size(); ++row) {
      const std::size_t field = kTextRows[row].field;
      grid->SetItem(0, row, new Halix::Label(this, text(kTextRows[row].label), link(field)), kSizeHintFill,
                    kSizeHintStandard);
      grid->SetItem(1, row, new Halix::StringEditEntry(this, activity.mTexts[field], link(field)), kSizeHintFill,
                    kSizeHintStandard);
    }
    grid->SetItem(0, 12, new Halix::Label(this, text("SESSION_COMMENT"), link(kSessionComment)), kSizeHintFill,
                  kSizeHintStandard);
    // This editor is given neither a model nor a link, so its text has to be loaded and stored by
    // hand.
    mComment = new VelUI::VelUIPaneEditText(this, 0, VelUI::kTextWrap);
    grid->SetItem(1, 12, mComment, kSizeHintFill, kSizeHintFill);
    box->AddItem(grid, 1);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    // Loaded before the listeners are added, so a change message caused by this call cannot mark
    // the step as changed merely because the pane was opened.
    mComment->SetText(activity.mTexts[kSessionComment].GetString());

    mCertifyOn->AddListener(this);
    mComment->AddListener(this);
  }

  // Listening ends while the pane is still whole, before its members and base class are destroyed.
  ~CertifyActivityPane() override { StopListening(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Only the changed mark is set here; the text itself waits for CommitChangesSelf. The sender
    // is checked too, as the same message could come from another control.
    if (message == FourCC("vale") && sender == mComment)
      mCertifyActivity.SetActivityDirty(true);
    else if (message == FourCC("phit") && sender == mCertifyOn)
      OnOffUpdate();
    // The base class also receives the messages handled above.
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  void CommitChangesSelf() override { mCertifyActivity.mTexts[kSessionComment].SetString(mComment->GetText()); }

private:
  // Certification names a user: switching it on without one says so, and stays on.
  void OnOffUpdate()
  {
    // Reads the activity's flag, not the check box, and so relies on the box having stored its new
    // state before phit arrives. With the flag at 1 and an empty name the alert appears; a name of
    // one space counts as filled in.
    if (mCertifyActivity.mCertifyOn == 0 || !mCertifyActivity.mTexts[0].GetString().empty())
      return;
    // The constructor has already popped its localization setup, so the table is named explicitly
    // here.
    auto text = [](const char* key) {
      return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
    };
    auto* alert = new VelUI::VelUIAlertWindow(0x307, FourCC("CPDF"), text("CPDF/SPECIFY_USER_FIRST"), text("OK"));
    alert->Place(nullptr);
    DoShowModalWindow(alert);
  }

  CertifyActivity& mCertifyActivity;
  HalixCheckBox* mCertifyOn = nullptr;
  VelUI::VelUIPaneEditText* mComment = nullptr;
};

VelUI::VelUIPane* CertifyActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new CertifyActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void certifyActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::CertifyActivity>();
}

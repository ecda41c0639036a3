/*
 * Edits one ink: a type popup decides which further controls appear, and changes to the controls
 * are written into mInk. The constructor fills popups, models and fields from the ink, then
 * attaches the listeners and lays the pane out. After that ListenToMessageSelf carries changes to
 * mInk; a new type also resets the sub-selections, rebuilds the layout and sends kTypeChanged. Two
 * string models stand between the ink's stored text and what the operator reads, and mResetting
 * keeps their reset from being written to the ink.
 */
#include "SnareUI/InkPane.h"
#include "SnareUI/PrintingMethod.h"
#include "SnareUI/RangeLimiters.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneComboBox.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Unit.h"
#include <algorithm>

namespace SnareUI_InkPane {

using RuleSheets::Ink;
using SnareUI::Localize;
using VelSys::FourCC;

namespace {

constexpr unsigned long kModelChanged = FourCC("modc");
constexpr unsigned long kControlHit = FourCC("phit");
constexpr unsigned long kUserValue = FourCC("pvlu");
// Sent by the pane itself, once the ink and the layout match a newly chosen type.
constexpr unsigned long kTypeChanged = FourCC("ITCh");
// Type items carry this code plus the ink type.
constexpr unsigned int kTypeBase = FourCC("ITID");
// Command ID of the "any" item, kept apart from IDs 1 to 4, which are the process ink values
// themselves.
constexpr unsigned int kAnyProcessInk = FourCC("AnyI");
const Uni16String kAnySpotName = VelSys::Uni16StringFromUTF8("*");

bool From(const VelSys::Broadcaster* sender, const void* broadcaster)
{
  return sender == broadcaster;
}

} // namespace

// The spot name: "*" (any spot ink) shows as ANY SPOT INK, and an empty text or that label
// stores "*".
class InkNameModel : public VelUI::VelUIStringModel {
public:
  explicit InkNameModel(const Uni16String& name) : mName(name) {}
  Uni16String GetString() const override { return mName == kAnySpotName ? Localize("ANY SPOT INK") : mName; }
  void SetString(const Uni16String& text) override
  {
    // The comparison is with the stored name, so repeating that name sends nothing. With "*"
    // stored, the label ANY SPOT INK differs from it, so a message goes out although the name
    // stays "*".
    if (text == mName)
      return;
    mName = text.empty() || text == Localize("ANY SPOT INK") ? kAnySpotName : text;
    DoSendMessage(kModelChanged);
  }
  const Uni16String& GetStoredName() const { return mName; }

private:
  Uni16String mName;
};

// The printing method as the operator reads it; the pane converts it to the stored value.
class PrintingMethodModel : public VelUI::VelUIStringModel {
public:
  explicit PrintingMethodModel(const Uni16String& text) : mText(text) {}
  Uni16String GetString() const override { return mText; }
  // Unlike InkNameModel, this reports a change even when the text is the same as before.
  void SetString(const Uni16String& text) override
  {
    mText = text;
    DoSendMessage(kModelChanged);
  }

private:
  Uni16String mText;
};

InkPane::InkPane(const Ink& ink, VelUI::VelUIPane* parent, InkNameProvider inkNames)
    : VelUIPaneContaining(parent, 0u), mInk(ink)
{
  mTypePopup = new VelUI::VelUIPanePopup(this, 0u);
  // `type` is the number the ink stores, while the order here is the menu's, so 8 stands before 4.
  // An item's ID is kTypeBase plus that number; separators get ID 0, which lies below kTypeBase
  // and is how the listener recognizes them.
  const struct {
    const char* key;
    int type; // -1: separator
  } types[] = {{"ANY COLOR", 0},       {nullptr, -1},         {"PROCESS INK", 1}, {"SPOT INK", 2},
               {"OPAQUE INK", 3},      {nullptr, -1},         {"PRINTING METHOD", 8}, {nullptr, -1},
               {"IMAGE", 4},           {"GRADIENT", 5},       {"EMPTY BACKGROUND", 6}, {nullptr, -1},
               {"REGISTRATION COLOR", 7}};
  for (const auto& item : types) {
    if (item.key)
      mTypePopup->AddString(Localize(item.key), kTypeBase + static_cast<unsigned int>(item.type));
    else
      mTypePopup->AddString(Uni16String(), 0);
  }

  mProcessPopup = new VelUI::VelUIPanePopup(this, 0u);
  // Must stay the first item: the constructor and the type change both select "any" by index 0.
  mProcessPopup->AddString(Localize("ANY PROCESS INK"), kAnyProcessInk);
  mProcessPopup->AddString(Uni16String(), 0);
  const char* const processInks[] = {"CYAN", "MAGENTA", "YELLOW", "BLACK"};
  // IDs 1 (CYAN) to 4 (BLACK) are cast straight to Ink::ProcessInkType, so the order of the array
  // matters.
  for (unsigned int i = 0; i < 4; ++i)
    mProcessPopup->AddString(Localize(processInks[i]), i + 1);

  // Host names: sorted by their bytes, once each, without the process inks.
  std::vector<std::string> names = inkNames ? inkNames() : std::vector<std::string>();
  std::sort(names.begin(), names.end());
  // std::unique removes only neighbouring duplicates, so it depends on the sort before it.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<Uni16String> spotNames{Localize("ANY SPOT INK")};
  for (const std::string& name : names) {
    // The match is exact, so a host name such as "cyan" stays in the list.
    if (name != "Cyan" && name != "Magenta" && name != "Yellow" && name != "Black")
      spotNames.push_back(VelSys::Uni16StringFromUTF8(name));
  }
  mNameModel = std::make_unique<InkNameModel>(mInk.GetSpotName());
  mSpotName = new VelUI::VelUIPaneComboBox(this, 0u);
  mSpotName->SetStringList(std::move(spotNames));
  mSpotName->SetPrototypeText(VelSys::Uni16StringFromUTF8("PANTONE 000 CVC"));
  mSpotName->SetModel(mNameModel.get());

  mDensityLabel = new VelUI::VelUIPaneStaticText(this, 0u, Localize("MINIMUM DENSITY:"), VelUI::kTextAlignLeft);
  // The ink stores a fraction and the field shows a percentage: 0.25 becomes 25 here, and the
  // listener multiplies by 0.01 on the way back.
  mDensityModel = std::make_unique<SnareUI::UnitModelRangeLimiter>(
      new VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), mInk.GetDensity() * 100.0));
  mDensityModel->SetMinimumValue(0.0);
  mDensityField = new VelUI::VelUIPaneEditEntry(this, 0u);
  mDensityField->SetConvertor(new VelUI::VelUIDefaultStringConvertor(
      new VelUI::VelUIUnitModelFormatter(VelSys::GetPercentageUnit(), 2, 2),
      new VelUI::VelUIUnitModelParser(VelSys::GetPercentageUnit())));
  mDensityField->SetPrototypeText(std::string("100.00%"));
  mDensityField->SetModel(mDensityModel.get());

  mPure = new VelUI::VelUIPaneCheckBox(this, 0u, Localize("COLOR MUST BE PURE"));
  mPure->SetSelectionState(mInk.IsPure());

  mPrintingMethodModel = std::make_unique<PrintingMethodModel>(SnareUI::PrintingMethod::XMP2GUI(mInk.GetPrintingMethod()));
  mPrintingMethod = new VelUI::VelUIPaneComboBox(this, 0u);
  std::vector<Uni16String> methods;
  for (const auto& method : SnareUI::PrintingMethod::kMapping)
    methods.push_back(Localize(method.key));
  mPrintingMethod->SetStringList(std::move(methods));
  mPrintingMethod->SetPrototypeText(Localize("PRINTINGMETHOD/THERMAL TRANSFER"));
  mPrintingMethod->SetModel(mPrintingMethodModel.get());

  mTypePopup->SelectStoredValue(kTypeBase, static_cast<int32_t>(mInk.GetType()));
  mProcessPopup->SelectItem(0);
  // Any is left out because its item carries kAnyProcessInk, not the enum value; the index 0
  // selected above already stands for it.
  if (mInk.GetType() == Ink::Type::ProcessInk && mInk.GetProcessInkType() != Ink::ProcessInkType::Any)
    mProcessPopup->SelectStoredValue(0, static_cast<int32_t>(mInk.GetProcessInkType()));

  // Attached after the initial values are in place, so that filling the controls is not written
  // back as edits.
  mTypePopup->AddListener(this);
  mProcessPopup->AddListener(this);
  mPrintingMethodModel->AddListener(this);
  mNameModel->AddListener(this);
  mDensityModel->AddListener(this);
  mPure->AddListener(this);
  UpdateLayout();
}

// The fields still show the models: unbind them before the models go.
InkPane::~InkPane()
{
  mSpotName->SetModel(nullptr);
  mDensityField->SetModel(nullptr);
  mPrintingMethod->SetModel(nullptr);
}

// Builds a new layout for the current type on each call, while the controls are kept and only
// shown or hidden. The type popup is always included. ProcessInk and SpotInk add their own
// selector, the density and the purity box; PrintingMethod adds its combo box; other types add
// nothing.
void InkPane::UpdateLayout()
{
  // Everything but the type popup is hidden first, so that a control left out of the new layout
  // does not linger on screen.
  for (VelUI::VelUIPane* pane : std::initializer_list<VelUI::VelUIPane*>{mProcessPopup, mSpotName, mDensityLabel,
                                                                         mDensityField, mPure, mPrintingMethod})
    pane->SetVisible(false);
  const Ink::Type type = mInk.GetType();
  std::vector<VelUI::VelUIPane*> shown{mTypePopup};
  auto* rows = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
  rows->AddItem(mTypePopup, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  auto add = [&](VelUI::VelUIPane* pane) {
    rows->AddItem(pane, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    shown.push_back(pane);
  };
  if (type == Ink::Type::ProcessInk)
    add(mProcessPopup);
  if (type == Ink::Type::SpotInk)
    add(mSpotName);
  if (type == Ink::Type::ProcessInk || type == Ink::Type::SpotInk) {
    auto* density = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    density->AddItem(mDensityLabel, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    density->AddItem(mDensityField, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    rows->AddItem(density, 0);
    shown.push_back(mDensityLabel);
    shown.push_back(mDensityField);
    add(mPure);
  }
  if (type == Ink::Type::PrintingMethod)
    add(mPrintingMethod);
  for (VelUI::VelUIPane* pane : shown)
    pane->SetVisible(true);
  SetLayout(rows);
  UpdateGeometry();
  // The number of rows may have changed the pane's height, so the parent has to arrange itself
  // again.
  if (VelUI::VelUIPane* parent = GetParent())
    parent->UpdateGeometry();
}

bool InkPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                  VelSys::BroadcastParameter* parameter)
{
  // During a reset nothing is written to mInk, but the message still goes on to the base class.
  if (mResetting) {
  } else if (message == kModelChanged && From(sender, static_cast<const VelSys::Broadcaster*>(mDensityModel.get()))) {
    mInk.SetDensity(mDensityModel->GetValue() * 0.01);
  } else if (message == kModelChanged && From(sender, static_cast<const VelSys::Broadcaster*>(mNameModel.get()))) {
    // Takes the stored name, because GetString would put the localized label into the ink instead
    // of "*".
    mInk.SetSpotName(mNameModel->GetStoredName());
  } else if (message == kModelChanged
             && From(sender, static_cast<const VelSys::Broadcaster*>(mPrintingMethodModel.get()))) {
    mInk.SetPrintingMethod(SnareUI::PrintingMethod::GUI2XMP(mPrintingMethodModel->GetString()));
  } else if (message == kUserValue && From(sender, mProcessPopup)) {
    const int selected = mProcessPopup->GetSelectedItem();
    // No selection counts as any process ink.
    const unsigned int value = selected >= 0 ? mProcessPopup->GetCommandID(selected) : kAnyProcessInk;
    mInk.SetProcessInkType(value == kAnyProcessInk ? Ink::ProcessInkType::Any : static_cast<Ink::ProcessInkType>(value));
  } else if (message == kControlHit && From(sender, mPure)) {
    mInk.SetPure(mPure->IsSelected());
  } else if (message == kUserValue && From(sender, mTypePopup)) {
    const int selected = mTypePopup->GetSelectedItem();
    // Separators, with ID 0, drop out here; the unsigned subtraction below would wrap around for
    // them. For SPOT INK the ID is kTypeBase + 2, which gives type 2.
    if (selected >= 0 && mTypePopup->GetCommandID(selected) >= kTypeBase) {
      mInk.SetType(static_cast<Ink::Type>(mTypePopup->GetCommandID(selected) - kTypeBase));
      // The sub-selections start over, so that the ink holds what the controls show; density
      // and purity stay.
      // The spot name and the printing method share one slot of the ink, so the two models are
      // reset without writing it, and the slot is then set for the new type.
      mProcessPopup->SelectItem(0);
      mInk.SetProcessInkType(Ink::ProcessInkType::Any);
      mResetting = true;
      mPrintingMethodModel->SetString(Localize("PRINTINGMETHOD/UNKNOWN"));
      mNameModel->SetString(Uni16String());
      mResetting = false;
      mInk.SetPrintingMethod(VelSys::Uni16StringFromUTF8("unknown"));
      // Has to follow SetPrintingMethod: in the shared slot, "*" then replaces the "unknown" just
      // written. GetType already returns the new type at this point.
      if (mInk.GetType() == Ink::Type::SpotInk)
        mInk.SetSpotName(kAnySpotName);
      UpdateLayout();
      // Comes last, so that a listener finds the ink and the layout already in their new state.
      DoSendMessage(kTypeChanged);
    }
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

} // namespace SnareUI_InkPane

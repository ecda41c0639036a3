#include "Private/Source/PreferencesWindow.h"

#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/StringEditEntry.h"
#include "Private/Source/ServerControl.h"
#include "ProcessorSetupUI/Private/Source/ServerLists.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/Messages.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/Preferences.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include "VelUI/Controls/VelUIPaneDataEntryImp.h"
#include "VelUI/Controls/VelUIPaneImage.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <boost/signals2/connection.hpp>

#include <algorithm>
#include <memory>
#include <vector>

using VelSys::FourCC;

namespace {

constexpr const char* kServerGroup = "ServerPreferences";
constexpr const char* kUnitGroup = "UnitPreferences";

const int32_t sUnitTable[] = {VelGen::kUnitInch, VelGen::kUnitMil, VelGen::kUnitPoint, VelGen::kUnitCentimetre,
                              VelGen::kUnitMillimetre};
const char* const sUnitDescriptions[] = {"UNIT_INCH", "MIL", "PS PT", "CM", "MM", nullptr};

// This window's own unit tables; the start-up and the editor module have theirs.
const VelSys::Unit& GetCorrespondingUnit(unsigned int code)
{
  switch (code) {
  case VelGen::kUnitInch: return VelSys::GetInchUnit();
  case VelGen::kUnitMillimetre: return VelSys::GetMillimeterUnit();
  case VelGen::kUnitCentimetre: return VelSys::GetCentimeterUnit();
  case VelGen::kUnitMil: return VelSys::GetMilUnit();
  case VelGen::kUnitPicaPoint: return VelSys::GetPicaPointUnit();
  case VelGen::kUnitPoint: return VelSys::GetPointUnit();
  default: return VelSys::GetMillimeterUnit();
  }
}

unsigned int GetUnitPrecision(const VelSys::Unit& unit)
{
  if (unit == VelSys::GetInchUnit())
    return 4;
  if (unit == VelSys::GetCentimeterUnit())
    return 3;
  if (unit == VelSys::GetMilUnit())
    return 1;
  if (unit == VelSys::GetPicaPointUnit())
    return 0;
  return 2;
}

// The window's texts: its identifier and category before the key, in the default table.
Uni16String PrefText(const char* key) { return VelSys::Localization::GetString(std::string("pref/wind/") + key); }

VelSys::PreferencesGroupRef ServerGroup() { return VelSys::GetUserPreferencesDict()->GetGroup(kServerGroup); }

// A key that holds no 16-bit text gets an empty one first.
Uni16String ReadServerText(const char* key)
{
  VelSys::PreferencesGroupRef group = ServerGroup();
  if (group->GetValueType(key) != VelSys::kPrefUni16String)
    group->SetUni16String(key, Uni16String());
  return group->GetUni16String(key);
}

// The server as the field shows it: a text that is no server name, which may hold a password,
// shows it masked. Such a text is never written back: the field refuses it.
Uni16String ShownServerText(const Uni16String& stored)
{
  const std::string server = VelSys::UTF8FromUni16String(stored);
  if (server.empty() || ServerControl::IsServerName(server))
    return stored;
  return VelSys::Uni16StringFromUTF8(ServerControl::MaskServerPassword(server));
}

// The server field takes a server name, or nothing; anything else is refused before it is
// stored or handed to the connection.
class ServerNameConvertor : public VelUI::VelUIDefaultStringConvertor {
public:
  bool CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const override
  {
    return (text.empty() || ServerControl::IsServerName(VelSys::UTF8FromUni16String(text))) &&
           VelUIDefaultStringConvertor::CanSetString(model, text);
  }
};

class GeneralPreferencesPane : public VelUI::VelUIPaneContaining {
public:
  explicit GeneralPreferencesPane(VelUI::VelUIPane* parent);
  ~GeneralPreferencesPane() override
  {
    mDistanceConnection.disconnect();
    mTextConnection.disconnect();
  }

  void UnitsChanged();

private:
  VelGen::PopupDataModel mDistance{0, sUnitTable, sUnitDescriptions};
  VelGen::PopupDataModel mText{0, sUnitTable, sUnitDescriptions};
  boost::signals2::connection mDistanceConnection;
  boost::signals2::connection mTextConnection;
};

GeneralPreferencesPane::GeneralPreferencesPane(VelUI::VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  mDistance.SetSelection(VelGen::getuni());
  int text = VelGen::gettexuni();
  // The table has no pica point: the window shows point, and stores nothing until a choice.
  if (text == VelGen::kUnitPicaPoint) {
    VelGen::settexuni(VelGen::kUnitPoint);
    text = VelGen::kUnitPoint;
  }
  mText.SetSelection(text);

  auto* grid = new VelUI::VelUIGridLayout(2, 2, 15, 10);
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);
  grid->SetItem(0, 0, new Halix::Label(this, PrefText("DISTANCE_UNITS"), nullptr), VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  grid->SetItem(1, 0, new HalixPopup(this, mDistance, nullptr), VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  grid->SetItem(0, 1, new Halix::Label(this, PrefText("TEXT_UNITS"), nullptr), VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  grid->SetItem(1, 1, new HalixPopup(this, mText, nullptr), VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  SetLayout(grid);

  mDistanceConnection = mDistance.ConnectChangeSignal([this] {
    VelGen::setuni(mDistance.GetItemValue(mDistance.GetSelectionIndex()));
    VelSys::GetUserPreferencesDict()->GetGroup(kUnitGroup)->SetString("Distance", VelGen::GetDistinctUnitString());
    UnitsChanged();
  });
  mTextConnection = mText.ConnectChangeSignal([this] {
    VelGen::settexuni(mText.GetItemValue(mText.GetSelectionIndex()));
    VelSys::GetUserPreferencesDict()->GetGroup(kUnitGroup)->SetString("FontSize", VelGen::GetDistinctTextUnitString());
    UnitsChanged();
  });
}

void GeneralPreferencesPane::UnitsChanged()
{
  const VelSys::Unit& distance = GetCorrespondingUnit(static_cast<unsigned int>(VelGen::getuni()));
  VelSys::QuantityManager::Instance()->SetUnit(VelSys::GetLengthQuantityName(), distance,
                                               static_cast<int>(GetUnitPrecision(distance)));
  const VelSys::Unit& text = GetCorrespondingUnit(static_cast<unsigned int>(VelGen::gettexuni()));
  VelSys::QuantityManager::Instance()->SetUnit("FontSize", text, static_cast<int>(GetUnitPrecision(text)));
}

} // namespace

class PreferencesWindow::ServerPane : public VelUI::VelUIPaneContaining {
public:
  explicit ServerPane(VelUI::VelUIPane* parent);
  ~ServerPane() override { StopListening(); }

  void UpdateStatus();
  // The server field refused the typed text: the alert says why.
  void ServerRefused(const Uni16String& text);
  Halix::StringEditEntry* GetServerField() const { return mFields.front(); }
  Halix::StringEditEntry* GetPasswordField() const { return mFields.back(); }
  const std::string& GetStatusImageName() const { return mStatusImageName; }
  Uni16String GetStatusText() const { return mStatusText->GetText(); }
  VelUI::VelUIPane* GetStatusLamp() const { return mStatusImage; }
  VelUI::VelUIPane* GetStatusTextPane() const { return mStatusText; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  // Lays the window out again for a status text of another length.
  void FitStatus();
  // Stores an accepted field and hands it to the server connection.
  void ApplyField(const VelSys::Broadcaster* entry);

  std::unique_ptr<StepKernel::StringDataEntry> mServerName;
  std::unique_ptr<StepKernel::StringDataEntry> mUserName;
  std::unique_ptr<StepKernel::StringDataEntry> mPassword;
  VelUI::VelUIPaneImage* mStatusImage = nullptr;
  VelUI::VelUIPaneStaticText* mStatusText = nullptr;
  std::string mStatusImageName;
  std::vector<Halix::StringEditEntry*> mFields; // server, user, password
  bool mTyped = false;                          // a field was typed into since it was last accepted
};

PreferencesWindow::ServerPane::ServerPane(VelUI::VelUIPane* parent)
    : VelUIPaneContaining(parent, 0u),
      mServerName(std::make_unique<StepKernel::StringDataEntry>(ShownServerText(ReadServerText("ServerName")))),
      mUserName(std::make_unique<StepKernel::StringDataEntry>(ReadServerText("UserName"))),
      // The password lives in the secret store and is never read back into a window: the field
      // starts empty, and what is typed there replaces the stored one.
      mPassword(std::make_unique<StepKernel::StringDataEntry>())
{
  auto* grid = new VelUI::VelUIGridLayout(2, 4, 15, 10);
  // The labels keep their width; the fields take the rest.
  grid->SetColumnProportion(0, 0);
  grid->SetColumnProportion(1, 1);
  const struct {
    const char* label;
    StepKernel::StringDataEntry* entry;
    VelUI::VelUIPaneEditEntry::Mode mode;
  } rows[] = {{"OE SERVER", mServerName.get(), VelUI::VelUIPaneEditEntry::kModeNormal},
              {"USER NAME", mUserName.get(), VelUI::VelUIPaneEditEntry::kModeNormal},
              {"PASSWORD", mPassword.get(), VelUI::VelUIPaneEditEntry::kModeSecure}};
  unsigned int row = 0;
  for (const auto& r : rows) {
    grid->SetItem(0, row, new Halix::Label(this, PrefText(r.label), nullptr), VelUI::kSizeHintFill,
                  VelUI::kSizeHintStandard);
    auto* field = new Halix::StringEditEntry(this, *r.entry, nullptr, r.mode);
    // No action list stores these: the server field has its own rule for what holds a password.
    field->SetTypedTextCheck(nullptr);
    grid->SetItem(1, row, field, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    field->AddListener(this);
    mFields.push_back(field);
    if (r.entry == mServerName.get())
      field->SetConvertor(new ServerNameConvertor);
    ++row;
  }
  grid->SetItem(0, 3, new Halix::Label(this, PrefText("STATUS"), nullptr), VelUI::kSizeHintFill,
                VelUI::kSizeHintStandard);
  auto* status = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  mStatusImage = new VelUI::VelUIPaneImage(this, 0u);
  status->AddItem(mStatusImage, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  mStatusText = new VelUI::VelUIPaneStaticText(this, 0u, Uni16String(), VelUI::kTextAlignLeft);
  // A long reason wraps, in the width the shortest ones take on one line; the window grows in
  // height for it.
  mStatusText->SetTextMultilined(true);
  mStatusText->SetMinimumTextWidth(30);
  status->AddItem(mStatusText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  grid->SetItem(1, 3, status);
  SetLayout(grid);

  mServerName->AddListener(this);
  mUserName->AddListener(this);
  mPassword->AddListener(this);
  // Checks made elsewhere (an editor window's) show here too.
  ServerControl::Instance()->AddListener(this);
  UpdateStatus();
}

namespace {

const char* StatusKey(ServerControl::ConnectionState state)
{
  switch (state) {
  case ServerControl::ConnectionState::kLoggedIn: return "CONNECTED";
  case ServerControl::ConnectionState::kNoServer: return "NO SERVER";
  case ServerControl::ConnectionState::kNoUser: return "NO USER";
  case ServerControl::ConnectionState::kNotReached: return "NOT REACHED";
  case ServerControl::ConnectionState::kLogOnRefused: return "LOGON REFUSED";
  case ServerControl::ConnectionState::kConnecting: return "CONNECTING";
  }
  return "NOT CONNECTED";
}

} // namespace

void PreferencesWindow::ServerPane::UpdateStatus()
{
  ServerControl* server = ServerControl::Instance();
  const bool connecting = server->GetConnectionState() == ServerControl::ConnectionState::kConnecting;
  mStatusImageName = server->IsLoggedIn() ? "Led_Green" : connecting ? "Led_Orange" : "Led_Red";
  mStatusImage->SetImage(mStatusImageName, "VelUI");
  const bool noServerName = server->GetConnectionState() == ServerControl::ConnectionState::kNotReached &&
                            !server->GetServer().empty() && !ServerControl::IsServerName(server->GetServer());
  const Uni16String text = PrefText(server->IsPasswordNeeded() ? "PASSWORD NEEDED"
                                    : noServerName             ? "NOT A SERVER NAME"
                                                               : StatusKey(server->GetConnectionState()));
  if (text != mStatusText->GetText()) {
    mStatusText->SetText(text);
    FitStatus();
  }
  // The operator reads it here: editor windows need not say it again.
  if (GetWindow() && GetWindow()->IsVisible())
    server->NoteStateTold();
}

void PreferencesWindow::ServerPane::ServerRefused(const Uni16String& text)
{
  // Nothing was written: the accept that follows is no retry of the server shown again.
  mTyped = false;
  Uni16String message = VelSys::Localization::GetString(
      "SERVER __SERVER_NAME__ NOT TAKEN", "ProcessorSetupUI",
      "\"__SERVER_NAME__\" is not a server name, so it was not taken or looked up. Type the workflow "
      "server's host name or address, with \":port\" when it needs one, such as \"prepress1\" or "
      "\"prepress1:8088\": no \"://\", user name, password, folder or blank.");
  VelSys::ReplaceAllSubstrings(message, u"__SERVER_NAME__",
                               VelSys::Uni16StringFromUTF8(
                                   ServerControl::MaskServerPassword(VelSys::UTF8FromUni16String(text))));
  // Posted: the refusal may come as the focus leaves the field.
  VelGen::message(4, 0, message);
}

void PreferencesWindow::ServerPane::FitStatus()
{
  // The window takes its page's size again, as a page shown anew takes it: its height follows
  // the lines the status takes in the fields' width. Packing alone would keep the least size
  // the page had when it was last shown, with a longer status, and the status would stand
  // in a row too tall for it. While it is built, its own packing does this.
  auto* window = dynamic_cast<VelUI::VelUIPreferencesWindow*>(GetWindow());
  if (window && window->IsVisible())
    window->SetActiveTab(window->GetActiveTab());
}

void PreferencesWindow::ServerPane::ApplyField(const VelSys::Broadcaster* entry)
{
  ServerControl* server = ServerControl::Instance();
  if (entry == mServerName.get()) {
    ServerGroup()->SetUni16String("ServerName", mServerName->GetString());
    server->SetServer(VelSys::UTF8FromUni16String(mServerName->GetString()));
  } else if (entry == mUserName.get()) {
    ServerGroup()->SetUni16String("UserName", mUserName->GetString());
    server->SetUser(VelSys::UTF8FromUni16String(mUserName->GetString()));
  } else if (entry == mPassword.get()) {
    // Kept by the server link in the desktop's secret store, never in the preferences.
    server->SetPassword(VelSys::UTF8FromUni16String(mPassword->GetString()));
  }
}

bool PreferencesWindow::ServerPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                        VelSys::BroadcastParameter* parameter)
{
  const auto field = std::find(mFields.begin(), mFields.end(), sender);
  const bool fromField = field != mFields.end();
  if (fromField && message == FourCC("vale")) {
    mTyped = true;
  } else if (fromField && message == FourCC("vala")) {
    // The window has no default button: after Return the keyboard stays in the field, where the
    // operator typed, rather than with no widget at all.
    if (VelUI::VelUIPaneDataEntryImp* half = (*field)->GetDataEntryImp())
      half->KeepFocusAfterReturn();
    // A value typed again unchanged sends no change report: the operator asks to try again.
    if (mTyped) {
      mTyped = false;
      ServerControl::Instance()->CheckConnection();
      ServerLists::ReloadAfterCheck();
      UpdateStatus();
    }
  } else if (message == FourCC("modc") && sender == ServerControl::Instance()) {
    UpdateStatus();
  } else if (message == FourCC("modc")) {
    // The field's accept follows this report: the check made here is the one for this edit.
    mTyped = false;
    ApplyField(sender);
    ServerLists::ReloadAfterCheck();
    UpdateStatus();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

PreferencesWindow* PreferencesWindow::sPreferencesWindow = nullptr;

PreferencesWindow::PreferencesWindow() : VelUIPreferencesWindow(0x10102, FourCC("pref"), nullptr)
{
  SetText(GetLocalizedStringAsUni16String("PREFERENCES"));

  if (VelUI::VelUIPaneContaining* tab = AppendTabPane(GetLocalizedStringAsUni16String("SERVER"), "Server", "Prefs")) {
    mServerPane = new ServerPane(tab);
    auto* layout = new VelUI::VelUIBorderLayout(10, 5);
    layout->SetCenter(mServerPane, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    tab->SetLayout(layout);
  }
  if (VelUI::VelUIPaneContaining* tab = AppendTabPane(GetLocalizedStringAsUni16String("UNITS"), "General", "Prefs")) {
    auto* units = new GeneralPreferencesPane(tab);
    auto* layout = new VelUI::VelUIBorderLayout(10, 5);
    layout->SetCenter(units, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    tab->SetLayout(layout);
  }
  GetWindowPane()->UpdateGeometry();
  Pack();
  // Its place is kept from one opening to the next, and from run to run; its size follows its
  // pages unless the operator can size it.
  SetRestoreWindowLayoutOptions(kRestoreLayoutOneGroup | kRestoreLayoutNotOnRemove |
                                ((GetWindowLayer() & 0x1000) ? kRestoreLayoutSize : kRestoreLayoutEnabled));
}

PreferencesWindow::~PreferencesWindow()
{
  if (sPreferencesWindow == this)
    sPreferencesWindow = nullptr;
}

std::string PreferencesWindow::GetStatusImageName() const
{
  return mServerPane ? mServerPane->GetStatusImageName() : std::string();
}

VelUI::VelUIPane* PreferencesWindow::GetServerField() const
{
  return mServerPane ? mServerPane->GetServerField() : nullptr;
}

VelUI::VelUIPane* PreferencesWindow::GetPasswordField() const
{
  return mServerPane ? mServerPane->GetPasswordField() : nullptr;
}

Uni16String PreferencesWindow::GetStatusText() const
{
  return mServerPane ? mServerPane->GetStatusText() : Uni16String();
}

VelUI::VelUIPane* PreferencesWindow::GetStatusLamp() const
{
  return mServerPane ? mServerPane->GetStatusLamp() : nullptr;
}

VelUI::VelUIPane* PreferencesWindow::GetStatusTextPane() const
{
  return mServerPane ? mServerPane->GetStatusTextPane() : nullptr;
}

void PreferencesWindow::EditRefused(VelUI::VelUIPane& field, const VelUI::VelUIEditRefusal& refusal)
{
  if (!mServerPane || &field != mServerPane->GetServerField())
    return;
  // Refused at Return, the field keeps the keyboard, as Return would otherwise give it up.
  if (VelUI::VelUIPaneDataEntryImp* half = mServerPane->GetServerField()->GetDataEntryImp())
    half->KeepFocusAfterReturn();
  mServerPane->ServerRefused(refusal.text);
}

bool PreferencesWindow::DoCloseSelf()
{
  sPreferencesWindow = nullptr;
  const bool closed = VelUIPreferencesWindow::DoCloseSelf();
  if (closed && IsVisible())
    SaveLayout();
  return closed;
}

void OpenPreferencesWindow()
{
  if (PreferencesWindow::sPreferencesWindow) {
    PreferencesWindow::sPreferencesWindow->Reveal();
    return;
  }
  auto* window = new PreferencesWindow;
  window->Place(nullptr);
  if (window->RestoreLayout())
    window->KeepOnScreens();
  PreferencesWindow::sPreferencesWindow = window;
  window->Reveal();
  // Now shown, the status counts as told.
  if (PreferencesWindow::ServerPane* pane = window->GetServerPane())
    pane->UpdateStatus();
}

void OpenPreferencesWindowForServer()
{
  OpenPreferencesWindow();
  PreferencesWindow* window = PreferencesWindow::sPreferencesWindow;
  if (!window)
    return;
  // A password that only this run lacks is what the operator has to type.
  VelUI::VelUIPane* field =
    ServerControl::Instance()->IsPasswordNeeded() ? window->GetPasswordField() : window->GetServerField();
  if (!field)
    return;
  window->SetActiveTab(0);
  // Kept for the window's activation, which gives the focus back to this pane.
  window->SetDefaultFocusedPane(field);
  window->ForceFocus();
  field->SetFocus();
}

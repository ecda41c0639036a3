/*
 * Runs the window that edits a template's folder and file name, with a chooser of server smart
 * names under each text. The window edits its own copies of both values and writes to the caller's
 * template only when OK is accepted. A chooser sends the picked name as a message, and the window
 * puts it in brackets into that row's text at the selection saved when the field lost focus. Texts
 * are shown with smart names in readable form and converted to the internal form before they are
 * stored or read as a URL. All choosers share the names database and one flag telling whether its
 * last load failed.
 */
#include "ProcessorSetupUI/Private/Source/TemplateWindow.h"

#include "PanelKitLib/Label.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/StoredTextCheck.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/TemplateButton.h"
#include "ProcessorSetupUI/Private/Source/ContainerBrowser.h"
#include "ProcessorSetupUI/Private/Source/ServerLists.h"
#include "ProcessorSetupUI/Private/Source/SmartNames.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PathToURL.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/UrlMasking.h"
#include "VelUI/Controls/VelUIPaneDisclosablePane.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneListView.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Core/VelUIInputParameters.h"
#include "VelUI/Core/VelUIKeyboardEvent.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIDefaultModelMatcher.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIPaneLayout.h"
#include "VelUI/Models/VelUIStringModel.h"

#include <algorithm>
#include <set>

using VelSys::FourCC;

namespace {

// Sent by a chooser with an InsertSmartNameParameter. The window tells by the sender which row's
// text gets the name.
constexpr unsigned long kInsertSmartNameMessage = FourCC("SmIn");

// The folder row's text (smart names in their internal form) as the URL it names; `current` is
// the folder's URL before, whose protocol a "server:path" text keeps.
VelSys::FileSpecURL FolderPathToURL(const std::string& path, const VelSys::FileSpecURL& current)
{
  // The protocol is passed on only for a text that has a colon and does not begin with "<". So
  // "server:jobs" typed over a folder that has a protocol keeps that protocol, while a text
  // without a colon is read with none given. An empty path skips the test of its first character.
  std::string protocol;
  if (!current.GetProtocol().empty() && !path.empty() && path.front() != '<' && path.find(':') != std::string::npos)
    protocol = current.GetProtocol();
  VelSys::FileSpecURL result;
  VelGen::PathToURL(path, protocol, result);
  return result;
}

// The folder as people read it ("Job 1001", not "Job%201001") when that text reads back as the
// same URL; otherwise the URL's own text.
Uni16String ShownFolderPath(const StepKernel::FileProperty& folder)
{
  // Decoding can lose information, so the decoded text is tried out first: it is parsed again with
  // the same URL as the current one and must compare equal. Only then can the shown text be
  // accepted later without changing which folder it names.
  const VelSys::FileSpecURL& url = folder.GetURL();
  const Uni16String decoded = VelSys::FileSpecURL::DecodeToUni16(url.GetURLString());
  if (!decoded.empty() && FolderPathToURL(VelSys::UTF8FromUni16String(decoded), url) == url)
    return decoded;
  return VelSys::Uni16StringFromUTF8(folder.GetFullPath());
}
constexpr unsigned int kCommand = 0x100;
constexpr unsigned int kF5 = 96;

Uni16String DefaultText(const char* key) { return VelSys::Localization::GetString(key, std::string(), std::string()); }

// The "SmartNames" text of a key; the key itself where the table lacks one.
Uni16String SmartNamesText(const std::string& key, const std::string& fallback)
{
  // The lookup hands back the key itself for a missing entry, so getting the key back is what
  // selects the fallback. Callers can therefore pass a plain name as the fallback and show that
  // instead of a table path such as "TEMPLATES/...".
  const Uni16String text = VelSys::Localization::GetString(key, "SmartNames", std::string());
  return text == VelSys::Uni16StringFromUTF8(key) ? VelSys::Uni16StringFromUTF8(fallback) : text;
}

// The last load of the smart names asked by a chooser failed.
bool sSmartNamesUnreachable = false;

// Why the chooser has nothing new, naming the server, and what its list holds: the names read
// from that server before, or none.
Uni16String ServerStateText()
{
  // Two independent facts choose among four texts: whether a server is set, and whether any names
  // are listed. With a server set and an empty list the key becomes "FNTE/wind/SERVER NOT
  // REACHABLE NO NAMES". A text without the placeholder is returned as it stands, and only the
  // first placeholder is replaced.
  const std::string server = ServerLists::ShownServer();
  const bool listed = !gSmartNamesDB.GetSmartNames().empty();
  std::string key = server.empty() ? "FNTE/wind/NO SERVER" : "FNTE/wind/SERVER NOT REACHABLE";
  if (!listed)
    key += " NO NAMES";
  Uni16String text = DefaultText(key.c_str());
  const Uni16String placeholder = u"__SERVER_NAME__";
  if (const std::size_t at = text.find(placeholder); at != Uni16String::npos)
    text.replace(at, placeholder.size(), VelSys::Uni16StringFromUTF8(server));
  return text;
}

// One row of either list: the text shown to people and the key the code works with. In the
// category list the key is compared with a name's category, so a translated text has no effect on
// the filtering.
class ExtraSmartName : public VelUI::VelUIPersistentStringModel {
public:
  ExtraSmartName(const Uni16String& shown, const Uni16String& key) : VelUIPersistentStringModel(shown), mKey(key) {}

  const Uni16String& GetKey() const { return mKey; }
  // The shown name with "%20" as a blank.
  Uni16String GetLocalName() const
  {
    Uni16String name = GetString();
    const Uni16String escaped = u"%20";
    // The search goes on one past the replaced place because three characters have become one: in
    // "Job%20No%201" the blank lands at 3 and the search resumes at 4. A blank can never form a
    // new "%20", so the loop ends.
    for (std::size_t at = name.find(escaped); at != Uni16String::npos; at = name.find(escaped, at + 1))
      name.replace(at, escaped.size(), u" ");
    return name;
  }

private:
  Uni16String mKey;
};

// Both the renderer and the type-ahead matcher of the names list use this, so a search compares
// with the same text that is drawn. A model of another type gives an empty text.
class SmartNameFormatter : public VelUI::VelUIModelFormatter {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* name = dynamic_cast<const ExtraSmartName*>(&model);
    return name ? name->GetLocalName() : Uni16String();
  }
};

// Orders rows by the name as shown, with "%20" already turned into blanks, so the order agrees
// with what is read on screen. If either model is of another type, neither counts as less than the
// other.
class SmartNameComparator : public VelUI::VelUIModelComparator {
public:
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override
  {
    const auto* left = dynamic_cast<const ExtraSmartName*>(&a);
    const auto* right = dynamic_cast<const ExtraSmartName*>(&b);
    if (!left || !right)
      return false;
    return VelSys::Uni16CharCompareWithOptions(left->GetLocalName(), right->GetLocalName(), 11) == 1;
  }
};

// Holds a reference to the list's own item, not a copy. It is good only while the message is being
// sent; a listener that needs the name later has to copy its text, since the next refill clears
// the list.
class InsertSmartNameParameter : public VelSys::BroadcastParameter {
public:
  explicit InsertSmartNameParameter(const ExtraSmartName& name) : mName(name) {}
  const ExtraSmartName& GetSmartName() const { return mName; }

private:
  const ExtraSmartName& mName;
};

VelUI::VelUIStaticTextRenderer* NameRenderer()
{
  return new VelUI::VelUIStaticTextRenderer(new SmartNameFormatter, 0, VelUI::kTextAlignLeft, VelUI::kTruncateEnd,
                                            false);
}

// The smart names of the server by category, for one row of the template window.
class SmartNamesPane : public VelUI::VelUIPaneContaining {
public:
  explicit SmartNamesPane(VelUI::VelUIPane* parent);
  // The models are members and are destroyed before the base class part of the pane, so the lists
  // are detached from them here first. Listening stops before that, so a selection change caused
  // by the detaching does not start UpdateSmartNames on a pane being destroyed.
  ~SmartNamesPane() override
  {
    StopListening();
    mCategories->SetModel(nullptr);
    mNames->SetModel(nullptr);
  }

  void UpdateSmartNames();
  VelUI::VelUIPaneListView* GetNameList() const { return mNames; }
  VelUI::VelUIPaneListView* GetCategoryList() const { return mCategories; }
  bool HasFocusInside() const { return mNames->GetFrame()->HasFocus() || mCategories->GetFrame()->HasFocus(); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  void HandleEvent(VelUI::VelUIEvent& event) override;
  // Command-= inserts the selected name and Command-R reloads while the list has the focus; F5
  // reloads. Answers whether the key was one of them.
  bool HandleKey(unsigned int key, unsigned int modifiers, Uni16Char character);

private:
  void Reload();
  void ShowServerState();
  void Insert(int row);

  VelUI::VelUIPaneListView* mCategories = nullptr;
  VelUI::VelUIPaneListView* mNames = nullptr;
  VelUI::VelUIDefaultListModel mCategoryModel;
  VelUI::VelUIDefaultListModel mNameModel;
  VelUI::VelUIPaneStaticText* mServerState = nullptr;
  VelUI::VelUIPaneLayout* mServerStateItem = nullptr; // owned by the layout
};

SmartNamesPane::SmartNamesPane(VelUI::VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  auto* grid = new VelUI::VelUIGridLayout(2, 2, 5, 5);
  grid->SetColumnProportion(0, 1);
  grid->SetColumnProportion(1, 2);
  // Row 0 has no share of the spare height and row 1 has all of it, so the server message takes
  // just its own height and the lists stretch.
  grid->SetRowProportion(0, 0);
  grid->SetRowProportion(1, 1);
  SetLayout(grid);

  // Row 0 tells that the server could not give the names; hidden while it can.
  mServerState = new VelUI::VelUIPaneStaticText(this, 0u, Uni16String(), VelUI::kTextAlignLeft);
  mServerState->SetTextMultilined(true);
  mServerStateItem = new VelUI::VelUIPaneLayout(mServerState, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mServerStateItem->SetVisible(false);
  grid->SetItemOnRange(0, 1, 0, 0, mServerStateItem);

  mCategories = new VelUI::VelUIPaneListView(this, 0u);
  mCategories->SetSelectionMode(1);
  mCategories->SetShowHeader(true);
  mCategories->SetNumberOfColumns(1);
  mCategories->SetRenderer(0, NameRenderer());
  mCategories->SetColumnName(0, DefaultText("FNTE/wind/CATEGORIES"));
  mCategories->SetComparator(0, new SmartNameComparator);
  mCategories->GetSelection()->AddListener(this);
  grid->SetItem(0, 1, mCategories, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  mNames = new VelUI::VelUIPaneListView(this, 0u);
  mNames->AddListener(this);
  mNames->GetSelection()->AddListener(this);
  mNames->SetSelectionMode(1);
  mNames->SetShowHeader(true);
  mNames->SetNumberOfColumns(1);
  mNames->SetRenderer(0, NameRenderer());
  mNames->SetColumnName(0, DefaultText("FNTE/wind/SMARTNAMES"));
  mNames->SetComparator(0, new SmartNameComparator);
  // Asks for a height of twelve rows; the grid may still stretch the list beyond that.
  mNames->GetFrame()->SetPreferedSize(10, static_cast<unsigned int>(12 * mNames->GetRowHeight()));
  mNames->SetMatcher(0, new VelUI::VelUIDefaultModelMatcher(new SmartNameFormatter, 9));
  grid->SetItem(1, 1, mNames, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  // With no names yet, this is the moment to ask the server once more.
  if (gSmartNamesDB.GetSmartNames().empty())
    sSmartNamesUnreachable = !SmartNamesUpdate();

  // This entry has to come first, since UpdateSmartNames takes row 0 to mean no filter by
  // category. The set then gives each remaining category once. "page", "plate" and "ctpflexo" get
  // no row of their own, yet their names still appear under this first entry; "obsolete" names
  // appear nowhere.
  mCategoryModel.PushBackItem(new ExtraSmartName(DefaultText("FNTE/wind/ALL CATEGORIES"), u"All"));
  std::set<std::string> categories;
  for (const SmartNameKey& name : gSmartNamesDB.GetSmartNames())
    if (name.category != "obsolete" && name.category != "page" && name.category != "plate" &&
        name.category != "ctpflexo")
      categories.insert(name.category);
  for (const std::string& category : categories)
    mCategoryModel.PushBackItem(new ExtraSmartName(SmartNamesText("CATEGORY/" + category, "CATEGORY/" + category),
                                                   VelSys::Uni16StringFromUTF8(category)));
  mCategories->SetModel(&mCategoryModel);
  mNames->SetModel(&mNameModel);
  // UpdateSmartNames does nothing without a selected category, so the first row is selected before
  // it is called. ShowServerState comes last, when the load above has settled both the flag and
  // the names its text depends on.
  mCategories->GetSelection()->SetSelected(0, true);
  UpdateSmartNames();
  mCategories->SetColumnMinimumWidth(0, mCategories->GetDesiredColumnWidth(0) + 20);
  ShowServerState();
}

// Refills the names from the database for the selected category. With nothing selected the list is
// left as it was. The database is only read here, never loaded: Reload does the loading and then
// calls this.
void SmartNamesPane::UpdateSmartNames()
{
  VelUI::VelUIListSelection* selection = mCategories->GetSelection();
  if (selection->IsEmpty())
    return;
  const int row = *selection->Begin();
  const auto* category = dynamic_cast<const ExtraSmartName*>(mCategoryModel.GetItem(row));
  const std::string key = category ? VelSys::UTF8FromUni16String(category->GetKey()) : std::string();
  mNameModel.BeginAction();
  mNameModel.Clear();
  for (const SmartNameKey& name : gSmartNamesDB.GetSmartNames()) {
    // Row 0 lets each name through except the obsolete ones; another row lets through only names
    // whose category equals the row's key. The text shown is looked up by the name's key, with the
    // key itself as fallback.
    if (name.category == "obsolete" || (row != 0 && name.category != key))
      continue;
    mNameModel.PushBackItem(new ExtraSmartName(SmartNamesText("TEMPLATES/" + name.key, name.key),
                                               VelSys::Uni16StringFromUTF8(name.key)));
  }
  mNameModel.EndAction();
}

void SmartNamesPane::Reload()
{
  // The flag is shared by the choosers, but only this pane refreshes its lists and message here.
  // The names are refilled after a failed load too, from whatever the database then holds.
  sSmartNamesUnreachable = !SmartNamesUpdate();
  UpdateSmartNames();
  ShowServerState();
}

void SmartNamesPane::ShowServerState()
{
  // While the server answers, the old text is kept and only the row's visibility counts, so the
  // comparison below finds no change in the text. That test avoids laying out and resizing the
  // window when neither text nor visibility changes, as on a second failed reload with the same
  // message.
  const Uni16String text = sSmartNamesUnreachable ? ServerStateText() : mServerState->GetText();
  if (mServerStateItem->IsVisible() == sSmartNamesUnreachable && text == mServerState->GetText())
    return;
  mServerState->SetText(text);
  mServerStateItem->SetVisible(sSmartNamesUnreachable);
  if (VelUI::VelUIPane* parent = GetParent())
    parent->UpdateGeometry();
  UpdateGeometry();
  // The window grows by the lines the text takes, so that the lists keep their rows.
  if (VelUI::VelUIWindow* window = GetWindow(); window && window->IsVisible()) {
    window->GetWindowPane()->UpdateGeometry();
    window->Pack();
  }
}

void SmartNamesPane::Insert(int row)
{
  const auto* name = dynamic_cast<const ExtraSmartName*>(mNameModel.GetItem(row));
  if (!name)
    return;
  // The parameter lives on the stack and refers to an item of mNameModel, so the listeners must be
  // done with it when the send returns.
  InsertSmartNameParameter parameter(*name);
  DoSendMessage(kInsertSmartNameMessage, &parameter);
}

bool SmartNamesPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                         VelSys::BroadcastParameter* parameter)
{
  if (sender == mNames && message == FourCC("pclc")) {
    // Only a double click inserts. The row is worked out from the mouse position and checked
    // against the model, because a click can fall where there is no item. The message goes on to
    // the base class in either case.
    auto* click = dynamic_cast<VelUI::VelUIPane::BroadcastClickActionParameters*>(parameter);
    if (click && click->GetClickCount() == 2) {
      const int row = mNames->GetIndex(click->GetMouseLocation(), true);
      if (row >= 0 && row < mNameModel.GetNumberOfItems())
        Insert(row);
    }
  } else if (sender == mCategories->GetSelection() && message == FourCC("lslc")) {
    UpdateSmartNames();
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

bool SmartNamesPane::HandleKey(unsigned int key, unsigned int modifiers, Uni16Char character)
{
  const bool command = (modifiers & kCommand) != 0;
  // With Command held and the names focused, only "=" and "R" count, and "=" only with a name
  // selected; other keys are reported as not handled so that they can go on. If the focus is
  // elsewhere, Command keys are passed by, while F5 still reloads whichever control has the focus.
  if (command && mNames->GetFrame()->HasFocus()) {
    if (character == u'=' && !mNames->GetSelection()->IsEmpty()) {
      Insert(*mNames->GetSelection()->Begin());
      return true;
    }
    if (character == u'r' || character == u'R') {
      Reload();
      return true;
    }
    return false;
  }
  if (key == kF5) {
    Reload();
    return true;
  }
  return false;
}

void SmartNamesPane::HandleEvent(VelUI::VelUIEvent& event)
{
  auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
  if (key && event.GetType() == FourCC("keyd") && HandleKey(key->GetKey(), key->GetModifiers(), key->GetChar())) {
    event.Handled();
    return;
  }
  VelUIPaneContaining::HandleEvent(event);
}

// Gives a row's label or entry its own copy of the link, pointed at one part of the template, so
// that the folder and name rows can differ while the caller's link stays unchanged. No link gives
// null.
Halix::ParameterLinkModel* RowLink(const Halix::ParameterLinkModel* link, int32_t subKey)
{
  if (!link)
    return nullptr;
  auto* copy = new Halix::ParameterLinkModel(*link);
  copy->mSubKey = subKey;
  return copy;
}

// Edits copies and touches the caller's template only in YesSelf, so closing the window any other
// way leaves it unchanged. In a window for a name only, the folder's controls are never created
// and their pointers stay null, which the methods working with both rows have to allow for.
class TemplateWindow : public VelUI::VelUIYesNoWindow {
public:
  class EditEntry;

  TemplateWindow(StepKernel::Template& target, unsigned int kind, Halix::ParameterLinkModel* link, bool folderFlag);
  ~TemplateWindow() override;

  bool EditTemplate();
  void SetPathProperty();
  void AcceptBrowserReturn();
  // The alert that a folder's password is not stored; the keys go back to the folder's row.
  void TellPasswordNotStored();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;
  TemplateWindowParts Parts() const;

protected:
  void YesSelf() override;
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer) override;
  bool HandleRawKeyDownSelf(const VelUI::KeyboardActionParameters& parameters) override;

private:
  void InsertSmartName(EditEntry* entry, StepKernel::StringDataEntry& text, const ExtraSmartName& name);
  void OpenOnly(VelUI::VelUIPaneDisclosablePane* open, VelUI::VelUIPaneDisclosablePane* other,
                SmartNamesPane* chooser, unsigned int openRow, unsigned int otherRow);

  // A reference to the caller's object, written when OK is accepted, so the template must live as
  // long as the window can still be answered.
  StepKernel::Template& mTemplate;
  Halix::ParameterLinkModel* mLink;
  // The working copy of the folder. Browsing and SetPathProperty change it freely; it also
  // supplies the protocol kept when a "server:path" text is read.
  StepKernel::FileProperty mFolderProperty;
  bool mFolderEnabled;
  StepKernel::StringDataEntry mFolderText;
  StepKernel::StringDataEntry mNameText;
  // The text as first shown, read back from the row's own string. YesSelf compares with it to tell
  // an edited row from an untouched one.
  Uni16String mFolderTextAtOpening;
  Uni16String mNameTextAtOpening;
  EditEntry* mFolderEntry = nullptr;
  VelUI::VelUIPaneImagePushButton* mBrowseButton = nullptr;
  EditEntry* mNameEntry = nullptr;
  VelUI::VelUIPaneDisclosablePane* mFolderSmartNames = nullptr;
  VelUI::VelUIPaneDisclosablePane* mNameSmartNames = nullptr;
  SmartNamesPane* mFolderChooser = nullptr;
  SmartNamesPane* mNameChooser = nullptr;
  std::unique_ptr<ContainerBrowser> mBrowser;
  VelUI::VelUIGridLayout* mGrid = nullptr;
};

// A text row that remembers where its selection was when focus left for the chooser, since by the
// time a name is picked the field is no longer the one being edited. InsertSmartName reads that
// saved range and moves it on.
class TemplateWindow::EditEntry : public Halix::StringEditEntry {
public:
  EditEntry(VelUI::VelUIPane* parent, StepKernel::StringDataEntry& text, Halix::ParameterLinkModel* link,
            VelUI::VelUIPaneDisclosablePane* smartNames)
      : StringEditEntry(parent, text, link), mSmartNames(smartNames)
  {
  }

  // Focused and wholly selected as the window opens; a smart name chosen while the field is
  // still so (nothing typed, the caret not moved) goes to the start of the text, not over it.
  void TakeOpeningFocus(int length)
  {
    SetFocus();
    SetSelection(0, length);
    mSelectedAtOpening = true;
  }

  void HandleEvent(VelUI::VelUIEvent& event) override
  {
    auto* key = dynamic_cast<VelUI::VelUIKeyboardEvent*>(&event);
    if (key && event.GetType() == FourCC("keyd"))
      mSelectedAtOpening = false;
    // Opens this row's chooser and moves the focus to its names. Leaving the field runs
    // LostFocusSelf, which saves the selection the chosen name will go to.
    if (key && event.GetType() == FourCC("keyd") && (key->GetModifiers() & kCommand) != 0 && key->GetChar() == u'=') {
      event.Handled();
      mSmartNames->SetDisclosed(true);
      if (auto* chooser = dynamic_cast<SmartNamesPane*>(mSmartNames->GetView()))
        chooser->GetNameList()->GetFrame()->SetFocus();
      return;
    }
    StringEditEntry::HandleEvent(event);
  }

  // Both stay 0 until the field first loses focus, so a name picked for a row that was never
  // entered goes to the start of its text. Start may be greater than end; the users of the pair
  // sort them.
  int mSelectionStart = 0;
  int mSelectionEnd = 0;

protected:
  // The row edits the window's copy: a typed text leaves the step as it is, which only OK
  // changes. The link still serves the contextual menu.
  void ModelWrittenSelf() override {}

  // Typed text reaches the field as edits, not as key events.
  void DoValueFieldChangedSelf() override
  {
    mSelectedAtOpening = false;
    StringEditEntry::DoValueFieldChangedSelf();
  }

  void LostFocusSelf() override
  {
    // The selection is read before the value is accepted, as accepting may rewrite the field. If
    // the text is still wholly selected from the opening, the range collapses to the start: for
    // "Job 1001" the range 0 to 8 becomes 0 to 0, and a name goes in front. The flag is then
    // cleared, so a later selection of the whole text is replaced as usual.
    GetSelection(mSelectionStart, mSelectionEnd);
    const auto length = static_cast<int>(GetText().size());
    if (mSelectedAtOpening && std::min(mSelectionStart, mSelectionEnd) == 0 &&
        std::max(mSelectionStart, mSelectionEnd) == length)
      mSelectionStart = mSelectionEnd = 0;
    mSelectedAtOpening = false;
    DoValueFieldAccepted();
    StringEditEntry::LostFocusSelf();
  }

private:
  VelUI::VelUIPaneDisclosablePane* mSmartNames;
  bool mSelectedAtOpening = false;
};

TemplateWindow::TemplateWindow(StepKernel::Template& target, unsigned int kind, Halix::ParameterLinkModel* link,
                               bool folderFlag)
    : VelUIYesNoWindow(kind | 0x1000, FourCC("FNTE"), FourCC("FNTE"), nullptr), mTemplate(target), mLink(link),
      mFolderEnabled(folderFlag)
{
  SetText(GetLocalizedStringAsUni16String("TEMPLATE EDITOR"));
  VelUI::VelUIPane* root = GetWindowPane();
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  // Row 0 holds the folder, row 1 its chooser, row 2 the name and row 3 its chooser. OpenOnly
  // relies on the choosers being in rows 1 and 3 when it shifts the spare height between them.
  mGrid = new VelUI::VelUIGridLayout(3, 4, 5, 5);
  mGrid->SetColumnProportion(0, 0);
  mGrid->SetColumnProportion(1, 1);
  mGrid->SetColumnProportion(2, 0);
  mGrid->SetRowProportion(0, 0);
  mGrid->SetRowProportion(1, 1);
  mGrid->SetRowProportion(2, 0);
  mGrid->SetRowProportion(3, 1);
  box->AddItem(mGrid, 1);

  if (!mTemplate.IsNameOnly()) {
    // Created before the entry, which keeps a pointer to it for opening the chooser with
    // Command-=.
    mFolderSmartNames = new VelUI::VelUIPaneDisclosablePane(root, false);
    mGrid->SetItem(0, 0, new Halix::Label(root, GetLocalizedStringAsUni16String("OUTPUT IN"), RowLink(link, StepKernel::Template::kFolderPart)),
                   VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mFolderProperty = mTemplate.GetFolder();
    mFolderText.SetString(gSmartNamesDB.ConvertFromInternalRepresentation(ShownFolderPath(mFolderProperty)));
    // Taken from the string object, not from the converted text, so that the later comparison is
    // between two results of the same GetString.
    mFolderTextAtOpening = mFolderText.GetString();
    mFolderEntry = new EditEntry(root, mFolderText, RowLink(link, StepKernel::Template::kFolderPart), mFolderSmartNames);
    mFolderEntry->SetEnabled(mFolderEnabled);
    mGrid->SetItem(1, 0, mFolderEntry, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mBrowseButton = new VelUI::VelUIPaneImagePushButton(root, 0u, "BrowseFile", "VelUI");
    mBrowseButton->AddListener(this);
    mGrid->SetItem(2, 0, mBrowseButton, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
    mFolderSmartNames->SetTitle(GetLocalizedStringAsUni16String("SMARTNAMES"));
    mFolderSmartNames->AddListener(this);
    mFolderChooser = new SmartNamesPane(mFolderSmartNames);
    mFolderChooser->AddListener(this);
    mFolderSmartNames->SetView(mFolderChooser);
    mGrid->SetItemOnRange(1, 2, 1, 1, mFolderSmartNames, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  }

  mNameSmartNames = new VelUI::VelUIPaneDisclosablePane(root, false);
  Uni16String label = mTemplate.GetNameLabel();
  if (label.empty())
    label = GetLocalizedStringAsUni16String("FILE NAME");
  mGrid->SetItem(0, 2, new Halix::Label(root, label, RowLink(link, StepKernel::Template::kNamePart)), VelUI::kSizeHintFill,
                 VelUI::kSizeHintStandard);
  mNameText.SetString(
      gSmartNamesDB.ConvertFromInternalRepresentation(VelSys::Uni16StringFromUTF8(mTemplate.GetTemplateName())));
  mNameTextAtOpening = mNameText.GetString();
  mNameEntry = new EditEntry(root, mNameText, RowLink(link, StepKernel::Template::kNamePart), mNameSmartNames);
  mGrid->SetItem(1, 2, mNameEntry, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mNameSmartNames->SetTitle(GetLocalizedStringAsUni16String("SMARTNAMES"));
  mNameSmartNames->AddListener(this);
  mNameChooser = new SmartNamesPane(mNameSmartNames);
  mNameSmartNames->SetView(mNameChooser);
  mNameChooser->AddListener(this);
  mGrid->SetItemOnRange(1, 2, 3, 3, mNameSmartNames, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  SetYesButton(DefaultText("OK"), true);
  SetCancelButton(DefaultText("CANCEL"), true);
  SetContent(box);

  // The size is read after the content is set, so the least height is the one measured with both
  // choosers closed. The least width is 450.
  unsigned int width = 0, height = 0;
  GetSize(width, height);
  SetMinAndMaxSize(450, height, 0, 0);
  GetWindowPane()->UpdateGeometry();
  Pack();

  // The keys go to the first row's text, selected so that typing replaces it.
  EditEntry* first = mFolderEntry && mFolderEnabled ? mFolderEntry : mNameEntry;
  first->TakeOpeningFocus(static_cast<int>((first == mFolderEntry ? mFolderText : mNameText).GetString().size()));
}

TemplateWindow::~TemplateWindow()
{
  // Listening stops before the browser is destroyed, so that nothing it sends on its way out
  // reaches a window that is being taken down.
  StopListening();
  mBrowser.reset();
}

bool TemplateWindow::EditTemplate()
{
  // The constructor adds 0x1000 to the kind: 776 is 0x308 and gives 0x1308, which passes and runs
  // the modal loop. 775 is 0x307 and gives 0x1307, which returns false at once without showing
  // anything.
  if ((GetWindowLayer() & 0xFFFF) != 0x1308)
    return false;
  // Kind 8: showing runs the window's own loop until it closes.
  if (VelUI::gApplication)
    VelUI::gApplication->DoShowModalWindow(this, nullptr);
  return GetAnswer() == VelUI::kAnswerYes;
}

void TemplateWindow::SetPathProperty()
{
  // The text is turned back to internal smart names before it is parsed. The protocol comes from
  // the folder held so far, so the URL must be read from mFolderProperty before it is replaced.
  // The caller's template is not touched.
  const std::string path =
      VelSys::UTF8FromUni16String(gSmartNamesDB.ConvertToInternalRepresentation(mFolderText.GetString()));
  mFolderProperty.SetURL(FolderPathToURL(path, mFolderProperty.GetURL()));
}

void TemplateWindow::AcceptBrowserReturn()
{
  // Without a choice, folder and text stay as they were. The browser is released in both cases,
  // and a call with no browser does nothing, so it does no harm if both the closing notice and the
  // direct call after browsing arrive here.
  if (mBrowser && mBrowser->UserSelectedFile()) {
    mBrowser->GetSelectedURL(mFolderProperty);
    mFolderText.SetString(gSmartNamesDB.ConvertFromInternalRepresentation(ShownFolderPath(mFolderProperty)));
    DoSendMessage(FourCC("pval"));
  }
  mBrowser.reset();
}

void TemplateWindow::YesSelf()
{
  // What is typed but not yet accepted counts too. A row refuses a URL typed with a password (a
  // list stores none), told as it was accepted: the window stays open for the operator to take
  // it out.
  if (mFolderEntry && !mFolderEntry->CommitPendingEdit())
    return;
  if (!mNameEntry->CommitPendingEdit())
    return;
  // A row whose text is as it was shown is left alone: its text form need not give back the
  // very same stored value (the folder's text never shows a password).
  if (mFolderEntry && mFolderText.GetString() != mFolderTextAtOpening) {
    // The typed text, not the URL read from it: a password holding "/" or "#" reads as no
    // password of a URL that is no folder.
    if (VelSys::HoldsUrlPassword(mFolderText.GetString())) {
      TellPasswordNotStored();
      return;
    }
    SetPathProperty();
    mTemplate.GetFolder() = mFolderProperty;
  }
  if (mNameText.GetString() != mNameTextAtOpening)
    mTemplate.SetTemplateName(
        VelSys::UTF8FromUni16String(gSmartNamesDB.ConvertToInternalRepresentation(mNameText.GetString())));
  VelUIYesNoWindow::YesSelf();
}

void TemplateWindow::TellPasswordNotStored()
{
  // The namespace must be spelled out: inside this member the bare name would find the member
  // itself.
  Halix::TellPasswordNotStored(mFolderText.GetString());
  mFolderEntry->SetFocus();
}

void TemplateWindow::OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer)
{
  // Other modal objects can close on this window too, so the browser's result is taken only when
  // the closing one is the browser's own window.
  if (mBrowser && modalizer == static_cast<VelUI::VelUIModalizerObject*>(mBrowser->GetWindow()))
    AcceptBrowserReturn();
  VelUIYesNoWindow::OnModalizerClosedSelf(modalizer);
}

// Runs when a chooser opens and also when it closes. Closing the other chooser may bring a message
// for that pane, but it is then no longer disclosed, so that call only lays out the window and the
// two do not keep toggling each other. `other` is null when the window has no folder row.
void TemplateWindow::OpenOnly(VelUI::VelUIPaneDisclosablePane* open, VelUI::VelUIPaneDisclosablePane* other,
                              SmartNamesPane* chooser, unsigned int openRow, unsigned int otherRow)
{
  if (open->IsDisclosed()) {
    chooser->GetNameList()->GetFrame()->SetFocus();
    if (other)
      other->SetDisclosed(false);
    mGrid->SetRowProportion(openRow, 1);
    mGrid->SetRowProportion(otherRow, 0);
  }
  GetWindowPane()->UpdateGeometry();
  Pack();
}

void TemplateWindow::InsertSmartName(EditEntry* entry, StepKernel::StringDataEntry& text, const ExtraSmartName& name)
{
  const Uni16String inserted = u"[" + name.GetLocalName() + u"]";
  Uni16String value = text.GetString();
  const int size = static_cast<int>(value.size());
  // The saved range is sorted and kept within the text, which may have changed since, for instance
  // by browsing to a shorter path. With "abcd", a range of 1 to 3 and the name "X", the text
  // becomes "a[X]d" and the caret 1 + 3 = 4. As the range moves there, a second pick goes right
  // after the first.
  const int start = std::clamp(std::min(entry->mSelectionStart, entry->mSelectionEnd), 0, size);
  const int end = std::clamp(std::max(entry->mSelectionStart, entry->mSelectionEnd), start, size);
  value.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start), inserted);
  text.SetString(value);
  entry->mSelectionStart = entry->mSelectionEnd = start + static_cast<int>(inserted.size());
  entry->Update();
  // The caret goes after the inserted name.
  entry->SetSelection(entry->mSelectionStart, entry->mSelectionEnd);
}

bool TemplateWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                         VelSys::BroadcastParameter* parameter)
{
  // Testing the pointer first keeps a message without a sender from matching a folder pane that
  // was never created. The same holds for the browse button below.
  if (message == FourCC("pval") && mFolderSmartNames && sender == mFolderSmartNames) {
    OpenOnly(mFolderSmartNames, mNameSmartNames, mFolderChooser, 1, 3);
  } else if (message == FourCC("pval") && sender == mNameSmartNames) {
    OpenOnly(mNameSmartNames, mFolderSmartNames, mNameChooser, 3, 1);
  } else if (message == FourCC("phit") && mBrowseButton && sender == mBrowseButton) {
    const bool sheet = GetWindowKind() == 7;
    // A sheet cannot carry a sheet: from a sheet the browser runs on its own.
    mBrowser = std::make_unique<ContainerBrowser>(sheet ? 0x308 : 0x307, 0);
    VelUI::VelUIModalizableObject* host = sheet ? static_cast<VelUI::VelUIModalizableObject*>(VelUI::gApplication)
                                                : static_cast<VelUI::VelUIModalizableObject*>(this);
    // The typed folder is read into the working copy first, so that browsing starts from the text
    // as it stands. From a sheet the result is taken as soon as BrowseURL returns; otherwise the
    // browser is a sheet on this window and OnModalizerClosedSelf takes it.
    SetPathProperty();
    mBrowser->BrowseURL(kSelectFolder, mFolderProperty, host, this);
    if (sheet)
      AcceptBrowserReturn();
  } else if (message == kInsertSmartNameMessage) {
    if (auto* insert = dynamic_cast<InsertSmartNameParameter*>(parameter)) {
      if (sender == mFolderChooser && mFolderEntry)
        InsertSmartName(mFolderEntry, mFolderText, insert->GetSmartName());
      else if (sender == mNameChooser)
        InsertSmartName(mNameEntry, mNameText, insert->GetSmartName());
    }
  }
  return VelUIYesNoWindow::ListenToMessageSelf(sender, message, parameter);
}

bool TemplateWindow::HandleRawKeyDownSelf(const VelUI::KeyboardActionParameters& parameters)
{
  // The lists take every key down for their type-ahead search, so the choosers' keys are
  // caught here: for the chooser holding the focus, else the open one, else the name row's.
  SmartNamesPane* chooser = mNameChooser;
  if (mFolderChooser &&
      (mFolderChooser->HasFocusInside() || (!mNameChooser->HasFocusInside() && mFolderSmartNames->IsDisclosed())))
    chooser = mFolderChooser;
  // Going through unsigned char keeps codes above 127 positive: 0xE9 held as a signed char would
  // otherwise widen to 0xFFE9. A key the chooser does not want goes on to the base class, which is
  // how Command-= typed in a text row can still reach that row.
  const auto character = static_cast<Uni16Char>(static_cast<unsigned char>(parameters.GetCharCode()));
  if (chooser->HandleKey(parameters.GetKeyCode(), parameters.GetModifiers(), character))
    return true;
  return VelUIYesNoWindow::HandleRawKeyDownSelf(parameters);
}

TemplateWindowParts TemplateWindow::Parts() const
{
  TemplateWindowParts parts;
  parts.folderEntry = mFolderEntry;
  parts.nameEntry = mNameEntry;
  parts.browseButton = mBrowseButton;
  parts.folderSmartNames = mFolderSmartNames;
  parts.nameSmartNames = mNameSmartNames;
  // Guarded because a window for a name only has no folder chooser; its folder parts are then
  // null, while those of the name are set.
  parts.folderSmartNameList = mFolderChooser ? mFolderChooser->GetNameList() : nullptr;
  parts.nameSmartNameList = mNameChooser->GetNameList();
  parts.nameCategoryList = mNameChooser->GetCategoryList();
  return parts;
}

} // namespace

void TemplateEditor::OpenTemplateEditorModal(StepKernel::Template& target, Halix::ParameterLinkModel* link, bool flag)
{
  auto* window = new TemplateWindow(target, 776, link, flag); // deletes itself once answered
  window->EditTemplate();
}

VelUI::VelUIYesNoWindow* TemplateEditor::OpenTemplateEditor(StepKernel::Template& target,
                                                            Halix::ParameterLinkModel* link, bool flag)
{
  // Unlike the modal call, this hands the window back to the caller. EditTemplate returns at once
  // for this kind, so its result says nothing about the user's answer and is not used.
  auto* window = new TemplateWindow(target, 775, link, flag);
  window->EditTemplate();
  return window;
}

void TemplateEditorInit()
{
  // Built on the first call and kept, so the pointer registered with the buttons stays valid.
  // Calling this again registers the same object.
  static TemplateEditor editor; // for the life of the process
  Halix::TemplateButton::SetTemplateEditor(&editor);
}

TemplateWindowParts GetTemplateWindowParts(VelUI::VelUIWindow* window)
{
  // The window class is local to this source, so outside code gets at its controls through this
  // function. A null window or one of another class gives default parts.
  auto* editor = dynamic_cast<TemplateWindow*>(window);
  return editor ? editor->Parts() : TemplateWindowParts();
}

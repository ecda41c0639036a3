/*
 * Shows the activity's separations as a six-column list and lets the user edit, add, save and load
 * them. Small convertor classes stand between a row and the widgets: they read the row's fields
 * for display and write edits straight into it, followed by a change notice. Add, save, load and
 * colour book clicks arrive as messages in ListenToMessageSelf. A file dialog is only started
 * there; its result is handled later in DoCloseModalWindowSelf, and the two browser pointers are
 * the state that ties both halves together.
 */
#include "Activities/PSImportColorsPane.h"

#include "Activities/PSImportActivity.h"
#include "PanelKitLib/ColorChooserSupport.h"
#include "PanelKitLib/ColorChooserWindow.h"
#include "PanelKitLib/ColorWithTextRenderer.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixRemoteEditPath.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "VelSys/FileSpec.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIFileBrowser.h"
#include "VelUI/Controls/VelUIPaneButton.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelLocker.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUITristateModel.h"

#include <algorithm>
#include <cmath>

namespace {

using PagoraProcessor::PSImportColor;
using Tristate = VelUI::VelUITristateModel::Tristate;
using VelSys::FourCC;

constexpr unsigned long kHit = FourCC("phit");
constexpr unsigned int kBrowserID = FourCC("PSIN");

// Gives null when the model is not a PSImportColor, so every caller tests the result before it
// touches a field.
PSImportColor* RowOf(VelUI::VelUIModel& model) { return dynamic_cast<PSImportColor*>(&model); }
const PSImportColor* RowOf(const VelUI::VelUIModel& model) { return dynamic_cast<const PSImportColor*>(&model); }

Uni16String TableText(const char* key)
{
  return VelSys::Localization::GetString(key, "PagoraProcessorUI", std::string());
}

// "PS" and "USER": one bit of the row's origin, shown only.
class OriginConvertor : public VelUI::VelUITristateConvertor {
public:
  explicit OriginConvertor(unsigned char bit) : mBit(bit) {}
  Tristate GetState(const VelUI::VelUIModel& model) const override
  {
    const PSImportColor* row = RowOf(model);
    return row && (row->originFlags & mBit) ? Tristate::kOn : Tristate::kOff;
  }
  void SetState(VelUI::VelUIModel&, Tristate) override {}

private:
  unsigned char mBit;
};

// Reports every row as locked. The PS and USER columns are given one each, so their boxes reflect
// the origin bits, while EXCLUDE and CONVERT pass null in its place.
class Disabler : public VelUI::VelUIModelLocker {
public:
  bool IsLocked(const VelUI::VelUIModel&) const override { return true; }
};

class PSColorConvertor : public PanelKitLib::ColorConvertor {
public:
  // Scales the stored display bytes from 0..255 to 0..1, so 51 becomes 0.2. It reads rgb rather
  // than cmyk, so a new CMYK value has to go through SetColor or SetData to show up here.
  VelUI::VelUIRGBColor GetColor(const VelUI::VelUIModel& model) const override
  {
    const PSImportColor* row = RowOf(model);
    if (!row)
      return {};
    return {row->rgb[0] / 255.0f, row->rgb[1] / 255.0f, row->rgb[2] / 255.0f};
  }
};

// The name ("COLORS") or the new name ("REMAP TO") as 16-bit text; the origin is not touched.
class NameConvertor : public VelUI::VelUIStringConvertor {
public:
  explicit NameConvertor(bool rename) : mRename(rename) {}
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const PSImportColor* row = RowOf(model);
    return row ? VelSys::Uni16StringFromUTF8(mRename ? row->rename : row->name) : Uni16String();
  }
  // Writes the field directly instead of calling SetData, which keeps the old name when given an
  // empty one; here an empty text is stored, so a new name can be cleared again. The direct write
  // is also why the notice has to be sent by hand.
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    PSImportColor* row = RowOf(model);
    if (!row)
      return;
    (mRename ? row->rename : row->name) = VelSys::UTF8FromUni16String(text);
    row->NotifyModelChanged();
  }

private:
  bool mRename;
};

class PSColorEditor : public PanelKitLib::ColorEditor {
public:
  void EditColor(VelUI::VelUIModel& model) const override
  {
    PSImportColor* row = RowOf(model);
    if (!row)
      return;
    // Stored inks are whole percents and the chooser works with fractions, so 40 becomes 0.4. A
    // row without colour has a K of 255 and goes in as 2.55.
    PanelKitLib::CMYKColor colour{row->cmyk[0] / 100.0, row->cmyk[1] / 100.0, row->cmyk[2] / 100.0,
                                  row->cmyk[3] / 100.0};
    // The chooser writes the colour back only on Yes and deletes itself once closed.
    auto* chooser = new PanelKitLib::ColorChooserWindow(0x308, colour);
    // The code below reads colour as soon as this returns, so the call must last until the chooser
    // is closed. The chooser pointer must not be used after it.
    chooser->EditColor();
    // Rounds to the nearest percent, so 0.425 gives 43. The upper limit is 255 and not 100 because
    // an untouched K of 2.55 has to come back as 255; cut to 100, it would differ from the row and
    // a cancelled chooser would store a colour.
    auto percent = [](double fraction) {
      const double value = std::floor(fraction * 100.0 + 0.5);
      return static_cast<unsigned char>(value < 0 ? 0 : value > 255 ? 255 : value);
    };
    const unsigned char edited[4] = {percent(colour.cyan), percent(colour.magenta), percent(colour.yellow),
                                     percent(colour.black)};
    // Storing the same colour again would still announce a change and mark the step changed,
    // which a cancelled chooser must not do.
    if (!std::equal(edited, edited + 4, row->cmyk))
      row->SetColor(edited[0], edited[1], edited[2], edited[3]);
  }
};

// A click that brings convert and exclude back to what they were first clears the user mark,
// unless the row was the user's from the start.
void ClearUserMarkWhenInitial(PSImportColor& row)
{
  // Example: a row found in the file starts with both flags off. Switching CONVERT on marks it the
  // user's; switching it off again matches the initial values, and the mark goes. The mask leaves
  // the found-in-file bit alone.
  if (row.convert == row.initialConvert && row.exclude == row.initialExclude &&
      !(row.initialOriginFlags & PSImportColor::kUserDefined))
    row.originFlags &= static_cast<unsigned char>(~PSImportColor::kUserDefined);
}

// "EXCLUDE" and "CONVERT": never both on after a click; a click that turns either on marks the
// row the user's.
class ConversionConvertor : public VelUI::VelUITristateConvertor {
public:
  explicit ConversionConvertor(bool exclude) : mExclude(exclude) {}
  Tristate GetState(const VelUI::VelUIModel& model) const override
  {
    const PSImportColor* row = RowOf(model);
    return row && (mExclude ? row->exclude : row->convert) ? Tristate::kOn : Tristate::kOff;
  }
  void SetState(VelUI::VelUIModel& model, Tristate state) override
  {
    PSImportColor* row = RowOf(model);
    if (!row)
      return;
    // A state other than on counts as off. Switching one flag off does not switch the other on.
    const bool on = state == Tristate::kOn;
    (mExclude ? row->exclude : row->convert) = on;
    if (on) {
      (mExclude ? row->convert : row->exclude) = false;
      row->originFlags |= PSImportColor::kUserDefined;
    }
    // Has to follow both flag changes and the marking above. If a row began with convert on and
    // the user returns to that after trying exclude, the click has just set the mark again and
    // this takes it away.
    ClearUserMarkWhenInitial(*row);
    row->NotifyModelChanged();
  }

private:
  bool mExclude;
};

} // namespace

PSImportColorsPane::PSImportColorsPane(VelUI::VelUIPane* parent, PagoraProcessor::PSImportActivity& activity)
    : VelUI::VelUIPaneContaining(parent, 0), mActivity(activity)
{
  auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mList = new Halix::DynamicListPane(this, true, new Halix::ParameterLinkModel{&activity, FourCC("Psep"), 0});
  mList->AddListener(this);
  Halix::PaneListView& view = *mList->GetListView();
  view.SetNumberOfColumns(6);
  struct Column {
    const char* title;
    VelUI::VelUIModelRenderer* renderer;
    int proportion;
    int minimumWidth;
  };
  // The position in this table is the column number, so the table, the loop's limit and
  // SetNumberOfColumns must agree on six. A minimum width of 0 leaves the width of the title to
  // decide.
  const Column columns[] = {
    {"PS", new VelUI::VelUICheckBoxRenderer(new OriginConvertor(PSImportColor::kFoundInFile), nullptr, new Disabler), 0,
     0},
    {"USER", new VelUI::VelUICheckBoxRenderer(new OriginConvertor(PSImportColor::kUserDefined), nullptr, new Disabler),
     0, 35},
    {"COLORS",
     new PanelKitLib::ColorWithTextRenderer(new PSColorConvertor,
                                            new Halix::StringViewRenderer(new NameConvertor(false), nullptr), nullptr,
                                            new PSColorEditor),
     1, 180},
    {"REMAP TO", new Halix::StringViewRenderer(new NameConvertor(true), nullptr), 1, 100},
    {"EXCLUDE", new VelUI::VelUICheckBoxRenderer(new ConversionConvertor(true), nullptr, nullptr), 0, 50},
    {"CONVERT", new VelUI::VelUICheckBoxRenderer(new ConversionConvertor(false), nullptr, nullptr), 0, 50},
  };
  for (int column = 0; column < 6; ++column) {
    view.SetRenderer(column, columns[column].renderer);
    view.SetColumnName(column, text(columns[column].title));
    view.SetColumnProportion(column, columns[column].proportion);
    // At least the title's width, so that no title is cut.
    view.SetColumnMinimumWidth(column, std::max(columns[column].minimumWidth, view.GetDesiredColumnWidth(column)));
    view.SetColumnSelectable(column, false);
  }
  view.SetShowHeader(true);
  box->AddItem(mList, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);

  auto* files = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  files->AddItem(new VelUI::VelUIAreaLayout(20, 1), 0);
  // Both buttons are children of the list pane and sit in its optional layout, but their clicks
  // are sent here because this pane is added as listener.
  mSave = new VelUI::VelUIPaneButton(mList, 0, text("SAVE"));
  mLoad = new VelUI::VelUIPaneButton(mList, 0, text("LOAD"));
  for (VelUI::VelUIPaneButton* button : {mSave, mLoad}) {
    button->AddListener(this);
    files->AddItem(button, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  }
  mList->SetOptionalLayout(new VelUI::VelUIRightAlignLayout(files, 0));

  auto* book = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  PagoraProcessor::ImportSettings& settings = activity.mImportSettings;
  mColorBook = new HalixCheckBox(this, settings.EnablePsinColorBook, text("COLOR BOOK"),
                                 new Halix::ParameterLinkModel{&activity, FourCC("CoBE"), 0});
  mColorBook->AddListener(this);
  book->AddItem(mColorBook, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  mColorBookPath = new HalixRemoteEditPath(this, activity.mColorBook,
                                           new Halix::ParameterLinkModel{&activity, FourCC("Colb"), 0}, kSelectFile);
  mColorBookPath->SetFilterOnExtension(".col");
  mColorBookPath->SetMessage(TableText("SELECT COLOR BOOK"));
  mColorBookPath->SetEnabled(settings.EnablePsinColorBook != 0);
  book->AddItem(mColorBookPath, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  box->AddItem(book, 0);
  SetLayout(box);
  // The list works on the activity's own separations and not on a copy, so each edit reaches the
  // step at once. The columns are complete by the time the rows arrive.
  mList->SetListModel(static_cast<PagoraProcessor::PSImportColorList*>(&activity.mSeparations));
  view.SetViewportStandardSize(0, static_cast<unsigned int>(4 * view.GetRowHeight()));
}

// Listening stops first, so that no message reaches a half-destroyed pane. A browser that is still
// open was given this pane as its receiver and must be abandoned before the pane is gone.
PSImportColorsPane::~PSImportColorsPane()
{
  StopListening();
  for (VelUI::VelUIFileBrowser* browser : {mSaveBrowser, mLoadBrowser})
    if (browser)
      browser->Abandon();
  // The model belongs to the activity, so the list has to let go of it.
  mList->SetListModel(nullptr);
}

void PSImportColorsPane::AddColor()
{
  // SetData runs before the insertion and, being the first call, records the initial values. As
  // the row is the user's from the start, ClearUserMarkWhenInitial leaves its mark in place. A K
  // of 0 is a real colour, unlike 255. No lookup by name is made, so a second click adds another
  // "xxx".
  auto color = std::make_unique<PSImportColor>();
  color->SetData("xxx", std::string(), 0, 0, 0, 0, PSImportColor::kUserDefined,
                 mActivity.mImportSettings.ConvertAllCustomColors != 0, false);
  PagoraProcessor::PSImportColorList& list = mActivity.mSeparations;
  list.InsertColor(list.GetNumberOfItems(), std::move(color));
}

bool PSImportColorsPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (sender == mList && message == Halix::kDynamicListAddMessage) {
    // The handler does not return early in any branch; all messages also go on to the base class.
    AddColor();
  } else if (message == kHit && sender == mSave && !mSaveBrowser && !mLoadBrowser) {
    mSaveBrowser = new VelUI::VelUIFileBrowser(kBrowserID);
    const Uni16String prompt = TableText("PSIN/wind/SAVE COLORLIST");
    mSaveBrowser->ShowDialogToChooseFileForSave(prompt.c_str(), Uni16String(u"ColorList.xml"), this, nullptr);
  } else if (message == kHit && sender == mLoad && !mSaveBrowser && !mLoadBrowser) {
    mLoadBrowser = new VelUI::VelUIFileBrowser(kBrowserID);
    const Uni16String prompt = TableText("PSIN/wind/LOAD COLORLIST");
    mLoadBrowser->ShowDialogToChooseFileForOpen(prompt.c_str(), VelSys::FileSpec(), this, nullptr);
  } else if (message == kHit && sender == mColorBook) {
    // Reads the setting and not the box, which relies on the box having stored its new value
    // before it sends the hit.
    mColorBookPath->SetEnabled(mActivity.mImportSettings.EnablePsinColorBook != 0);
  }
  return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

void PSImportColorsPane::DoCloseModalWindowSelf(VelUI::VelUIModalizerObject* modal)
{
  // The null test is needed because both browser pointers are null while no dialog is open: a null
  // modal would otherwise equal them and be taken for a browser.
  if (modal == nullptr || (modal != mSaveBrowser && modal != mLoadBrowser)) {
    VelUI::VelUIPaneContaining::DoCloseModalWindowSelf(modal);
    return;
  }
  auto* browser = static_cast<VelUI::VelUIFileBrowser*>(modal);
  // Must be worked out before the pointer is cleared. Clearing it is what makes the save and load
  // buttons react again, since they ignore clicks while either pointer is set.
  const bool saving = browser == mSaveBrowser;
  (saving ? mSaveBrowser : mLoadBrowser) = nullptr;
  VelSys::FileSpec chosen;
  // The choice has to be fetched before the browser is told to delete itself. The file is asked
  // for only when the user confirmed.
  const bool picked = browser->GetFinalUserAction() && browser->GetSelectedSpec(chosen, 0);
  browser->DelayedDelete();
  if (!picked)
    return;
  // The answers of both calls can be dropped, because the list reports its own failures.
  if (saving) {
    mActivity.mSeparations.SaveColorList(chosen);
  } else {
    // Changed rows reach the list pane, which marks the step changed.
    mActivity.mSeparations.ReadColorList(chosen);
  }
}

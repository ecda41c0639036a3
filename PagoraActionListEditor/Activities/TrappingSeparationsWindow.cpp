/*
 * Edits the names, ranges, mixes and colours of a pair's separations in a copy held by the window.
 * A row model holds the pair and an index; the renderer of each column makes panes, whose entries
 * reach the model through convertors and whose swatch opens a colour chooser. Typed text is turned
 * into tints, counted in 256ths of a percent, and written to the copy at once. The getters note
 * the value they showed, which lets the setters keep it when the same text comes back. Since
 * models go by index, adding or removing a separation rebuilds the rows.
 */
#include "Activities/TrappingSeparationsWindow.h"

#include "PanelKitLib/ColorChooserSupport.h"
#include "PanelKitLib/ColorChooserWindow.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/PaneListView.h"
#include "VelGenLib/Colors.h"
#include "VelGenLib/Numbers.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelSys/VelMath.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIApplication.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIListSelection.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIStringConvertor.h"

#include <cmath>
#include <optional>
#include <string>

namespace Halix {

using TrappingPairs::PGColorRange;
using TrappingPairs::PGCMYKColor;
using VelSys::FourCC;

namespace {

Uni16String FromUTF8(const std::string& text)
{
  return VelSys::Uni16StringFromUTF8(text);
}

std::string ToUTF8(const Uni16String& text)
{
  return VelSys::UTF8FromUni16String(text);
}

// Leading blanks of a typed text.
std::string Trimmed(const Uni16String& text)
{
  const std::string utf8 = ToUTF8(text);
  // A text of blanks alone finds no start; it has to be caught, because substr with npos as its
  // start would throw. " x" gives "x".
  const std::size_t start = utf8.find_first_not_of("\t\n\f\r ");
  return start == std::string::npos ? std::string() : utf8.substr(start);
}

bool ReadsAsRange(const Uni16String& text)
{
  // Parses into a scratch range, so asking whether a text reads changes nothing in the pair. A
  // result of 0 means that it was read.
  PGColorRange range;
  return range.convertToRange(ToUTF8(text)) == 0;
}

// "-", "x" or a number; a number out of range is the setter's to report.
bool ReadsAsMix(const Uni16String& text)
{
  const std::string typed = Trimmed(text);
  if (typed == "-" || typed == "x" || typed == "X")
    return true;
  // A NaN is no usable mix although it is a double: it would fail both comparisons of the range
  // check in SetMix, which turns it away as well.
  double value = 0;
  return VelGen::strtodou(typed.c_str(), &value) == 0 && !std::isnan(value);
}

// A range as one number, for keeping a range typed as its cell shows it.
double RangeKey(const PGColorRange& range) { return range.from * 65536.0 + range.to; }

// Undoes RangeKey: from 2560 and to 25600 (10 % and 100 %) give the key 167797760; divided by
// 65536 that is 2560.39, cut to 2560, and the remainder is 25600. A double holds such keys
// exactly, as two 16-bit values need only 32 bits.
PGColorRange RangeOfKey(double key)
{
  return PGColorRange(static_cast<unsigned short>(key / 65536.0), static_cast<unsigned short>(std::fmod(key, 65536.0)));
}

// The range a range cell shows for the range `key` reads as, as a key.
std::optional<double> ShownRangeKey(double key)
{
  // Formats the range and reads the text back, which gives the range a user would enter by
  // retyping the cell. If either step fails there is no such range, and the result is empty.
  std::string text;
  PGColorRange read;
  if (RangeOfKey(key).convertToString(text) != 0 || read.convertToRange(text) != 0)
    return std::nullopt;
  return RangeKey(read);
}

// A mix as its cell shows it: "x", "-", or the percentage with at most two decimals.
std::string MixText(unsigned short mix)
{
  // The two special mixes are tested first, as they would otherwise be printed as percentages.
  if (mix == TrappingPairs::kMixExclude)
    return "x";
  if (mix == TrappingPairs::kMixDontCare)
    return "-";
  char buffer[64];
  return VelGen::doutostr(VelSys::iround(mix / 256.0 * 100.0) / 100.0, buffer, 3, 2, true);
}

} // namespace

VelUI::VelUIRGBColor SwatchColor(const PGCMYKColor& color)
{
  // Tints are percent times 256, so 12800 is passed on as 50. The resulting 0 to 255 components
  // are then scaled to 0 to 1 for the toolkit's colour.
  int r = 0, g = 0, b = 0;
  VelGen::cmykrgb(color.cyan / 256, color.magenta / 256, color.yellow / 256, color.black / 256, r, g, b);
  return VelUI::VelUIRGBColor(r / 255.0f, g / 255.0f, b / 255.0f);
}

// TrapSeparationModel

VelUI::VelUIRGBColor TrapSeparationModel::GetColor() const
{
  PGCMYKColor color;
  mPair->getColorAt(mIndex, color);
  return SwatchColor(color);
}

int TrapSeparationModel::GetCMYKColor(PGCMYKColor& color) const
{
  return mPair->getColorAt(mIndex, color);
}

void TrapSeparationModel::SetCMYKColor(int c, int m, int y, int k)
{
  mPair->setColorAt(mIndex, c, m, y, k);
  NotifyModelChanged();
}

Uni16String TrapSeparationModel::GetFrom() const { return GetRange(false); }

Uni16String TrapSeparationModel::GetTo() const { return GetRange(true); }

void TrapSeparationModel::SetFrom(const Uni16String& text) { SetRange(false, text); }

void TrapSeparationModel::SetTo(const Uni16String& text) { SetRange(true, text); }

// Backs both GetFrom and GetTo. A range that cannot be fetched or formatted gives an empty text
// and is not noted as shown, so SetRange never takes it for something the user saw.
Uni16String TrapSeparationModel::GetRange(bool to) const
{
  PGColorRange range;
  std::string text;
  if ((to ? mPair->getToAt(mIndex, range) : mPair->getFromAt(mIndex, range)) != 0 ||
      range.convertToString(text) != 0)
    return Uni16String();
  (to ? mShownTo : mShownFrom).NoteShownValue(RangeKey(range));
  return FromUTF8(text);
}

void TrapSeparationModel::SetRange(bool to, const Uni16String& text)
{
  // Writes the end of the pair that `to` selects; the refused case and the kept-value case below
  // both go through it.
  const auto set = [this, to](const PGColorRange& range) {
    if (to)
      mPair->setToAt(mIndex, range);
    else
      mPair->setFromAt(mIndex, range);
  };
  PGColorRange typed;
  PGColorRange current;
  if (typed.convertToRange(ToUTF8(text)) != 0) {
    // Not read: nothing changes.
  } else if ((to ? mPair->getToAt(mIndex, current) : mPair->getFromAt(mIndex, current)) != 0) {
    set(typed); // refused by the pair, with its report
  } else {
    // A range typed as the cell showed the one first shown, or shows the current one, keeps it.
    VelUI::WriteKeptValue(to ? mShownTo : mShownFrom, RangeKey(typed), RangeKey(current), &ShownRangeKey,
                          [&set](double key) { set(RangeOfKey(key)); });
  }
  // Sent even when the text was not read, so that views can fetch the stored range again in place
  // of the typed text.
  NotifyModelChanged();
}

Uni16String TrapSeparationModel::GetMix() const
{
  unsigned short mix = 0;
  if (mPair->getMixAt(mIndex, mix) != 0)
    return Uni16String();
  // Notes the exact tint and not the rounded text; SetMix needs it to tell a retyped cell from a
  // new value.
  mShownMix.NoteShownValue(mix);
  return FromUTF8(MixText(mix));
}

void TrapSeparationModel::SetMix(const Uni16String& text)
{
  // Takes the same forms as ReadsAsMix, so a form added to one has to be added to the other.
  const std::string typed = Trimmed(text);
  if (typed == "-") {
    mPair->setMixAt(mIndex, TrappingPairs::kMixDontCare);
  } else if (typed == "x" || typed == "X") {
    // Excluding one separation excludes the whole pair.
    for (unsigned long i = 0; i < mPair->countSeparations(); ++i)
      mPair->setMixAt(i, TrappingPairs::kMixExclude);
  } else {
    double value = 0;
    if (VelGen::strtodou(typed.c_str(), &value) != 0 || std::isnan(value))
      return;
    // The whole value is checked: cut to 16 bits, 300 % would be taken as 44 %.
    const double tint = value * 256.0;
    // The margins of one half let in the numbers that round to a tint from 0 to kMixExclude:
    // -0.001 gives -0.256 and is taken as 0, while -0.01 gives -2.56 and is refused.
    if (tint > -0.5 && tint < TrappingPairs::kMixExclude + 0.5) {
      // A mix typed as the cell showed the one first shown, or shows the current one, keeps it.
      unsigned short current = 0;
      mPair->getMixAt(mIndex, current);
      // Gives the tint that the cell text of a mix reads as. A mix of 101 is 0.3945 %, shown as
      // 0.39, and 0.39 times 256 is 99.84, rounded to 100. Typing 0.39 also gives 100, so the two
      // match and the mix stays 101.
      const auto shownAs = [](double mix) -> std::optional<double> {
        double read = 0;
        if (VelGen::strtodou(MixText(static_cast<unsigned short>(mix)).c_str(), &read) != 0)
          return std::nullopt;
        return VelSys::iround(read * 256.0);
      };
      VelUI::WriteKeptValue(mShownMix, VelSys::iround(tint), current, shownAs,
                            [this](double mix) { mPair->setMixAt(mIndex, static_cast<unsigned short>(mix)); });
    } else {
      mPair->setMixAt(mIndex, 0xFFFF); // refused, with the setter's report
    }
  }
}

// Reads and writes the name straight through the row's pair and index. The static casts need a
// TrapSeparationModel, the only type TrapSeparationPane hands to its entries.
class TrapSeparationModel::NameConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto& row = static_cast<const TrapSeparationModel&>(model);
    return FromUTF8(row.GetPair().getNameAt(row.GetIndex()));
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    auto& row = static_cast<TrapSeparationModel&>(model);
    row.GetPair().setNameAt(row.GetIndex(), ToUTF8(text));
    row.NotifyModelChanged();
  }
};

// The three range and mix columns: the model's text form both ways; a text that reads as no
// value is refused, and the window says why.
template <Uni16String (TrapSeparationModel::*Get)() const, void (TrapSeparationModel::*Set)(const Uni16String&),
          bool (*Reads)(const Uni16String&)>
class TextConvertor : public VelUI::VelUIStringConvertor {
public:
  // Asked about a text with the same parser that the setter uses, so a text accepted here is one
  // the setter can read. It may still be out of range, which is left to the setter.
  bool CanSetString(const VelUI::VelUIModel&, const Uni16String& text) const override { return Reads(text); }
  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    return (static_cast<const TrapSeparationModel&>(model).*Get)();
  }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    (static_cast<TrapSeparationModel&>(model).*Set)(text);
  }
};

// This class and the next two only bind a getter, a setter and a check to the names that
// TrapSeparationModel declares.
class TrapSeparationModel::FromConvertor
    : public TextConvertor<&TrapSeparationModel::GetFrom, &TrapSeparationModel::SetFrom, &ReadsAsRange> {};
class TrapSeparationModel::ToConvertor
    : public TextConvertor<&TrapSeparationModel::GetTo, &TrapSeparationModel::SetTo, &ReadsAsRange> {};
class TrapSeparationModel::MixConvertor
    : public TextConvertor<&TrapSeparationModel::GetMix, &TrapSeparationModel::SetMix, &ReadsAsMix> {};

namespace {

// One cell: the swatch (column 0, a double click edits the colour) or the text of a column.
class TrapSeparationPane : public VelUI::VelUIPaneContaining {
public:
  // Makes either a swatch or an entry, depending on the column, and leaves the other pointer null.
  // The other methods rely on this to tell the two kinds of cell apart.
  TrapSeparationPane(int column, VelUI::VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
  {
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 5, 5);
    if (column == 0) {
      mSwatch = new VelUI::VelUIPaneColorPatch(this, 0u);
      mSwatch->SetSize(16, 16);
      mSwatch->SetBorderWidth(1);
      // Clicks on the swatch are broadcast to this pane, where ListenToMessageSelf turns them into
      // editing.
      mSwatch->AddListener(this);
      PanelKitLib::MakeSwatchReachableByKeyboard(*mSwatch);
      box->AddItem(mSwatch, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    } else {
      mEntry = new VelUI::VelUIPaneEditEntry(this, 0u);
      switch (column) {
      case 1: mEntry->SetConvertor(new TrapSeparationModel::NameConvertor); break;
      case 2: mEntry->SetConvertor(new TrapSeparationModel::FromConvertor); break;
      case 3: mEntry->SetConvertor(new TrapSeparationModel::ToConvertor); break;
      // Column 4, the mix, comes here.
      default: mEntry->SetConvertor(new TrapSeparationModel::MixConvertor); break;
      }
      box->AddItem(mEntry, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
      if (column > 1)
        box->AddItem(new VelUI::VelUIPaneStaticText(this, 0u, FromUTF8("%"), VelUI::kTextAlignLeft), 0,
                     VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    }
    SetLayout(box);
  }
  ~TrapSeparationPane() override
  {
    // The entry is released from the row model while the pane is still whole; a swatch pane has no
    // entry and nothing to release.
    if (mEntry)
      mEntry->SetModel(nullptr);
  }

  void UpdateInfo(TrapSeparationModel* model)
  {
    mModel = model;
    // The entry takes null too, which detaches it from its former row. The swatch copies a colour
    // instead, so it is set only when there is a model, and without an entry it is sure to exist.
    if (mEntry)
      mEntry->SetModel(model);
    else if (model)
      mSwatch->SetColor(model->GetColor());
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Null for messages that carry no click data, so the click count below is read only after this
    // pointer has been tested.
    auto* click = dynamic_cast<VelUI::VelUIPane::BroadcastClickActionParameters*>(parameter);
    // A double click on the swatch, or Space while it has the focus.
    const bool fromSwatch = mSwatch && mModel && sender == static_cast<const VelSys::Broadcaster*>(mSwatch);
    if (fromSwatch && (PanelKitLib::IsSwatchPressedByKey(*mSwatch, sender, message) ||
                       (message == FourCC("pclc") && click && click->GetClickCount() == 2))) {
      EditColor();
      return true;
    }
    return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

  // Needs both a swatch and a model; its caller has checked them through fromSwatch.
  void EditColor()
  {
    PGCMYKColor color;
    mModel->GetCMYKColor(color);
    // The chooser works with fractions of 1, and 100 % is 25600 tint units, so a tint of 12800
    // becomes 0.5.
    PanelKitLib::CMYKColor chosen{color.cyan / 25600.0, color.magenta / 25600.0, color.yellow / 25600.0,
                                  color.black / 25600.0};
    auto* chooser = new PanelKitLib::ColorChooserWindow(776, chosen);
    chooser->EditColor();
    // The added half rounds where the cast would cut. An untouched tint thus comes back unchanged
    // even if its fraction is not exact: 3277 / 25600 times 25600 ends at 3277.
    auto tint = [](double v) { return static_cast<int>(v * 25600 + 0.5); };
    mModel->SetCMYKColor(tint(chosen.cyan), tint(chosen.magenta), tint(chosen.yellow), tint(chosen.black));
    // Shows the colour read back from the pair, not the chosen one, so the swatch agrees with what
    // the pair holds.
    mSwatch->SetColor(mModel->GetColor());
  }

private:
  TrapSeparationModel* mModel = nullptr;
  VelUI::VelUIPaneColorPatch* mSwatch = nullptr;
  VelUI::VelUIPaneEditEntry* mEntry = nullptr;
};

class TrapSeparationRenderer : public VelUI::VelUIModelRenderer {
public:
  explicit TrapSeparationRenderer(int column) : mColumn(column) {}
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override { return new TrapSeparationPane(mColumn, parent); }
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&) override
  {
    // The column given to CreatePane fixed the kind of cell, so the update needs only the model;
    // one of another type arrives as null.
    static_cast<TrapSeparationPane&>(pane).UpdateInfo(dynamic_cast<TrapSeparationModel*>(model));
  }

private:
  int mColumn;
};

} // namespace

// TrappingSeparationsWindow

TrappingSeparationsWindow::TrappingSeparationsWindow(const TrappingPairs::TrappingPair& pair)
    : VelUIYesNoWindow(4872, FourCC("TrSp"), FourCC("TrSp"), nullptr), mPair(pair),
      mRows(std::make_unique<VelUI::VelUIDefaultListModel>())
{
  PushLocalizationSetup(FourCC("TrSp"), "PagoraProcessorUI");
  SetText(GetLocalizedStringAsUni16String("TRAPPING SEPARATIONS"));
  auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
  mListPane = new DynamicListPane(GetWindowPane(), true, nullptr);
  PaneListView& view = *mListPane->GetListView();
  view.SetFocusFrameEnabled(false);
  view.SetShowHeader(true);
  view.SetNumberOfColumns(5);
  for (int column = 0; column < 5; ++column) {
    view.SetColumnProportion(column, 0);
    view.SetColumnSelectable(column, false);
    view.SetColumnMinimumWidth(column, column == 0 ? 30 : 75);
    view.SetRenderer(column, new TrapSeparationRenderer(column));
  }
  // Set after the loop, which would overwrite it: the name column alone gets a share of the spare
  // width, and a wider minimum.
  view.SetColumnProportion(1, 1);
  view.SetColumnMinimumWidth(1, 150);
  const char* const titles[] = {"NAME", "FROM", "TO", "MIX"};
  // Starts at column 1 because the swatch column has no title, hence the shifted index: column 1
  // takes titles[0], "NAME".
  for (int column = 1; column < 5; ++column)
    view.SetColumnName(column, GetLocalizedStringAsUni16String(titles[column - 1]));
  view.SetViewportStandardSize(250, static_cast<unsigned int>(8 * view.GetRowHeight()));
  mListPane->AddListener(this);
  mListPane->mDeleteInModel = false;
  mListPane->SetListModel(mRows.get());
  box->AddItem(mListPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
  SetContent(box);
  // Cancelling has a meaning here because the edits went into mPair, which the opener reads only
  // after a yes.
  SetCancelButton(VelSys::Localization::GetString("CANCEL", std::string(), std::string()), true);
  SetYesButton(VelSys::Localization::GetString("OK", std::string(), std::string()), true);
  GetWindowPane()->UpdateGeometry();
  Pack();
  Place(nullptr);
  PopLocalizationSetup();
  Synchronize();
}

TrappingSeparationsWindow::~TrappingSeparationsWindow()
{
  // The pane must drop the model before mRows is destroyed. mRows is declared after mPair and so
  // goes first, which keeps the pair alive for as long as the rows that point at it.
  mListPane->SetListModel(nullptr);
}

void TrappingSeparationsWindow::OpenModal()
{
  VelUI::VelUIApplication::getGlobalApplicationHandle()->DoShowModalWindow(this);
}

// The rows hold the address of mPair itself, so edits in the cells land in the pair that GetPair
// returns.
void TrappingSeparationsWindow::Synchronize()
{
  mRows->BeginAction();
  mRows->Clear();
  for (unsigned long i = 0; i < mPair.countSeparations(); ++i)
    mRows->InsertItem(static_cast<int>(i), new TrapSeparationModel(&mPair, i));
  mRows->EndAction();
}

bool TrappingSeparationsWindow::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                    VelSys::BroadcastParameter* parameter)
{
  if (sender == static_cast<const VelSys::Broadcaster*>(mListPane)) {
    if (message == kDynamicListAddMessage) {
      // The new separation gets a placeholder name, to be changed in its name cell.
      mPair.addSeparation(std::string("xxx"));
      Synchronize();
      return true;
    }
    if (message == kDynamicListRemoveMessage) {
      VelUI::VelUIListSelection* selection = mListPane->GetListView()->GetSelection();
      if (selection && !selection->IsEmpty()) {
        // Removes the first selected separation. Those behind it move up, so of three, deleting
        // index 1 turns index 2 into 1; a row left as it was would then edit the wrong separation,
        // hence the full rebuild.
        mPair.deleteSeparation(static_cast<unsigned long>(*selection->Begin()));
        Synchronize();
      }
      return true;
    }
  }
  return VelUIYesNoWindow::ListenToMessageSelf(sender, message, parameter);
}

} // namespace Halix

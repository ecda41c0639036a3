#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/BoxPopupMenu.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/PaneListView.h"
#include "VelDB/VelDB.h"
#include "VelGenLib/Units.h"
#include "VelSys/Metric.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Uni16String.h"
#include "VelSys/VelMath.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIGridLayout.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

const int32_t sPrintLayoutTable[] = {FourCC("FPag"), FourCC("Cent"), FourCC("UpLf")};
const char* const sPrintLayoutDescriptions[] = {"Fit To Page", "Center On Page", "Upper Left On Page", nullptr};

// One row of the paper-size list; widths and heights in internal units.
const VelGen::PreferenceEntry sPaperSizeFields[] = {
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Wdth"), "PaperWidth"},
  {-1, VelGen::PreferenceEntry::kDistance, nullptr, FourCC("Hght"), "PaperHeight"},
  {-1, VelGen::PreferenceEntry::kText, nullptr, FourCC("pnam"), "PaperName"},
  {0, VelGen::PreferenceEntry::kEnd, nullptr, 0, nullptr},
};

// A row as a new step writes it: the name first, as 8-bit (UTF-8) text, then the sizes. A
// committed row is written the same way, so that a file holds one form of row.
PWSRecord PaperSize(const std::string& name, int32_t width, int32_t height)
{
  PWSRecord record;
  record.SetKey(FourCC("pnam"), PWSDatum(name));
  record.SetKey(FourCC("Wdth"), PWSDatum(static_cast<int>(width)));
  record.SetKey(FourCC("Hght"), PWSDatum(static_cast<int>(height)));
  return record;
}

// The paper sizes, kept as stored. A size is written as the pane reads it (GetInteger): one
// stored as no integer, or not read at all, is written as the number the pane shows and an edit
// saves, so that what the list holds and what it shows are compared as for any other value.
class PaperSizeList : public StepKernel::ListProperty {
public:
  PaperSizeList() : ListProperty(sPaperSizeFields) {}

  void SaveToPWSDatum(PWSDatum& datum) const override
  {
    ListProperty::SaveToPWSDatum(datum);
    if (datum.GetDataType() != PWSDatum::kList)
      return;
    const uint64_t id = datum.GetItemId();
    std::vector<PWSDatum> items = datum.TakeListItems();
    PWSList list;
    list.ReserveItems(items.size());
    for (PWSDatum& item : items) {
      if (item.GetDataType() != PWSDatum::kRecord) {
        list.AppendItem(std::move(item));
        continue;
      }
      PWSRecord record(std::move(item));
      for (const uint32_t key : {FourCC("Wdth"), FourCC("Hght")}) {
        const PWSDatum* size = record.GetKey(key);
        if (size == nullptr || size->GetDataType() != PWSDatum::kInteger)
          record.SetKey(key, PWSDatum(static_cast<int>(size != nullptr ? size->GetInteger() : 0)));
      }
      list.AppendItem(std::move(record));
    }
    datum = std::move(list);
    datum.SetItemId(id);
  }
};

// One row of the paper-size list while the pane shows it.
class PaperModel : public VelUI::VelUIModel {
public:
  PaperModel(int32_t width, int32_t height, Uni16String name)
      : mWidth(width), mHeight(height), mName(std::move(name)), mReadWidth(width), mReadHeight(height)
  {
  }

  std::tuple<int32_t, int32_t, Uni16String> Values() const { return {mWidth, mHeight, mName}; }

  int32_t mWidth;   // internal units
  int32_t mHeight;  // internal units
  Uni16String mName;
  uint64_t mItemId = 0; // the stored item the row was read as; 0 for a row added
  // The sizes the row was read with: a size typed as the cell shows one of them stores it again.
  const int32_t mReadWidth;
  const int32_t mReadHeight;
};

// One field of a row as cell text: 0 the width, 1 the height (both in the user's length unit),
// 2 the name.
class SetPaperConvertor : public VelUI::VelUIStringConvertor {
public:
  explicit SetPaperConvertor(int field) : mField(field) {}

  Uni16String GetString(const VelUI::VelUIModel& model) const override
  {
    const auto* row = dynamic_cast<const PaperModel*>(&model);
    if (row == nullptr)
      return Uni16String();
    if (mField == 2)
      return row->mName;
    VelUI::VelUIPersistentUnitModel distance(VelGen::GetPagoraDistanceUnit(), mField == 0 ? row->mWidth : row->mHeight);
    return Shown().GetString(distance);
  }

  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override
  {
    auto* row = dynamic_cast<PaperModel*>(&model);
    if (row == nullptr)
      return;
    if (mField == 2) {
      row->mName = text;
    } else if (const std::optional<double> size = ReadSize(text)) {
      int32_t& stored = mField == 0 ? row->mWidth : row->mHeight;
      const auto reads = [](const Uni16String& shown) -> std::optional<double> {
        VelUI::VelUIPersistentUnitModel distance(VelGen::GetPagoraDistanceUnit(), 0.0);
        VelUI::VelUIUnitModelArithmeticParser parser(
            VelSys::QuantityManager::Instance()->GetUnit(VelSys::GetLengthQuantityName()));
        if (!parser.CanRead(distance, shown))
          return std::nullopt;
        parser.SetString(distance, shown);
        return distance.GetValue();
      };
      const double kept = VelUI::KeptUnitValue(*size, stored, mField == 0 ? row->mReadWidth : row->mReadHeight,
                                               VelGen::GetPagoraDistanceUnit(), Shown(), reads);
      stored = VelSys::iround(kept);
    } else {
      return;
    }
    row->NotifyModelChanged();
  }

  // A size cell refuses, as the distance fields do, a text that is no distance, a negative size
  // and one beyond what the list holds (which rounding would pin to the largest): the cell keeps
  // its value and the focus, and the command that committed it stops.
  bool CanSetString(const VelUI::VelUIModel&, const Uni16String& text) const override
  {
    return mField == 2 || ReadSize(text).has_value();
  }

  // A distance beyond what a size holds is told with the sizes a cell takes, in the unit shown.
  VelUI::VelUITextRefusal ExplainRefusal(const VelUI::VelUIModel&, const Uni16String& text) const override
  {
    const VelSys::QuantityManager& quantities = *VelSys::QuantityManager::Instance();
    const std::string& length = VelSys::GetLengthQuantityName();
    const VelSys::Unit shown = quantities.GetUnit(length);
    VelUI::VelUIPersistentUnitModel distance(VelGen::GetPagoraDistanceUnit(), 0.0);
    if (!VelUI::VelUIUnitModelArithmeticParser(shown).CanRead(distance, text))
      return {};
    VelSys::Metric largest(static_cast<double>(std::numeric_limits<int32_t>::max()), VelGen::GetPagoraDistanceUnit());
    largest.Convert(shown);
    const int precision = quantities.GetPrecision(length);
    return VelUI::OutOfRange({0.0, largest.GetValue(), false, precision >= 0 ? precision : 1, shown.GetSymbol()});
  }

private:
  // A size in the user's length unit and decimals.
  static VelUI::VelUIUnitModelFormatter Shown()
  {
    const VelSys::QuantityManager& quantities = *VelSys::QuantityManager::Instance();
    const std::string& length = VelSys::GetLengthQuantityName();
    const int precision = quantities.GetPrecision(length);
    return VelUI::VelUIUnitModelFormatter(quantities.GetUnit(length), precision >= 0 ? static_cast<unsigned>(precision) : 1,
                                          2);
  }

  // The typed size in internal units, when the text is one the cell takes.
  static std::optional<double> ReadSize(const Uni16String& text)
  {
    const VelSys::Unit shown = VelSys::QuantityManager::Instance()->GetUnit(VelSys::GetLengthQuantityName());
    VelUI::VelUIPersistentUnitModel distance(VelGen::GetPagoraDistanceUnit(), 0.0);
    VelUI::VelUIUnitModelArithmeticParser parser(shown);
    if (!parser.CanRead(distance, text))
      return std::nullopt;
    parser.SetString(distance, text);
    const double size = distance.GetValue();
    if (!(size >= 0.0) || std::round(size) > static_cast<double>(std::numeric_limits<int32_t>::max()))
      return std::nullopt;
    return size;
  }

  int mField;
};

} // namespace

class FitToPaperActivity : public ProcessorActivity {
public:
  FitToPaperActivity() : ProcessorActivity(FourCC("FitP"), "FitToBorder", 0)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(9, FourCC("Box_"), &mBox, "Box"));
    parameters.push_back(new ActivityParameter(9, FourCC("Layo"), &mPrintLayout, "PrintLayout"));
    parameters.push_back(new ActivityParameter(14, FourCC("RotF"), &mRotateToFit, "RotateToFit"));
    parameters.push_back(new ActivityParameter(18, FourCC("PapL"), &mPaperSizes, "PaperSizeList"));
  }

  // A4, then A3 (whose width is the A4 height).
  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mBox.SetSelection(0);
    mPrintLayout.SetSelection(FourCC("Cent"));
    mRotateToFit = 0;
    mPaperSizes.Reinitialise();
    const int32_t a4Height = MillimetresToUnits(297);
    mPaperSizes.AppendItem(PaperSize("A4", MillimetresToUnits(210), a4Height));
    mPaperSizes.AppendItem(PaperSize("A3", a4Height, MillimetresToUnits(420)));
  }

  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

private:
  class FitToPaperActivityPane;

  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
  VelGen::PopupDataModel mPrintLayout{0, sPrintLayoutTable, sPrintLayoutDescriptions};
  int32_t mRotateToFit = 0;
  PaperSizeList mPaperSizes;
};

// The box, the print layout, the rotation and the paper sizes, whose rows are edited in place
// and reach the step on commit.
class FitToPaperActivity::FitToPaperActivityPane : public Halix::ActivityPane {
public:
  FitToPaperActivityPane(VelUI::VelUIPane* parent, FitToPaperActivity& activity, const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mPaperActivity(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto text = [this](const char* key) { return GetLocalizedStringAsUni16String(key); };
    auto* grid = new VelUI::VelUIGridLayout(2, 5, 5, 5);
    grid->SetColumnProportion(0, 0);
    grid->SetColumnProportion(1, 1);
    grid->SetRowProportion(3, 1);
    auto place = [grid](unsigned int column, unsigned int row, VelUI::VelUIPane* pane) {
      grid->SetItem(column, row, pane, kSizeHintFill, kSizeHintStandard);
    };
    place(0, 0, new Halix::Label(this, text("BOX"), GetLink(FourCC("Box_"))));
    mBox = new BoxPopupMenu(this, activity.mBox, GetLink(FourCC("Box_")), 0);
    place(1, 0, mBox);
    place(0, 1, new Halix::Label(this, text("LAYOUT"), GetLink(FourCC("Layo"))));
    mLayout = new HalixPopup(this, activity.mPrintLayout, GetLink(FourCC("Layo")));
    place(1, 1, mLayout);
    place(0, 2, new Halix::Label(this, text("ROTATE_TO_FIT"), GetLink(FourCC("RotF"))));
    mRotate = new HalixCheckBox(this, activity.mRotateToFit, GetLink(FourCC("RotF")));
    place(1, 2, mRotate);
    grid->SetItem(0, 3,
                  new VelUI::VelUITopAlignLayout(new Halix::Label(this, text("PAPER_SIZES"), GetLink(FourCC("PapL"))), 0,
                                                 kSizeHintFill, kSizeHintStandard));
    mPapers = new Halix::DynamicListPane(this, true, GetLink(FourCC("PapL")));
    grid->SetItem(1, 3, mPapers, kSizeHintFill, kSizeHintFill);
    Halix::PaneListView& view = *mPapers->GetListView();
    view.SetNumberOfColumns(3);
    const char* const titles[] = {"NAME", "WIDTH", "HEIGHT"};
    const int fields[] = {2, 0, 1};
    for (int column = 0; column < 3; ++column) {
      view.SetColumnName(column, text(titles[column]));
      view.SetRenderer(column, new VelUI::VelUIEditEntryRenderer(new SetPaperConvertor(fields[column]), nullptr));
      view.SetColumnSelectable(column, false);
      view.SetColumnProportion(column, 1);
      view.SetColumnMinimumWidth(column, 100);
    }
    view.SetShowHeader(true);
    view.SetViewportStandardSize(0, static_cast<unsigned int>(3 * view.GetRowHeight()));
    view.SetInnerDragAndDropEnabled(true);
    view.SetAcceptDrops(true);
    SetLayout(grid);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();
    mLayout->Update();

    const StepKernel::ListProperty& stored = activity.mPaperSizes;
    for (int32_t i = 1; i <= stored.CountItems(); ++i) {
      const PWSRecord record(*stored.GetItem(i));
      const PWSDatum* width = record.GetKey(FourCC("Wdth"));
      const PWSDatum* height = record.GetKey(FourCC("Hght"));
      const PWSDatum* name = record.GetKey(FourCC("pnam"));
      auto* row = new PaperModel(width != nullptr ? width->GetInteger() : 0, height != nullptr ? height->GetInteger() : 0,
                                 name != nullptr ? name->GetUni16String() : Uni16String());
      row->mItemId = stored.GetItem(i)->GetItemId();
      mShown.push_back(row->Values());
      mRows.PushBackItem(row);
    }
    mRead = Rows();
    stored.SaveToPWSDatum(mReadList);
    mPapers->SetListModel(&mRows);
    mPapers->AddListener(this);
    mLayout->AddListener(this);
    mRotate->AddListener(this);
  }

  ~FitToPaperActivityPane() override
  {
    StopListening();
    mPapers->SetListModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (sender == mPapers && message == Halix::kDynamicListAddMessage) {
      const int32_t inch = VelDB::getppi();
      mRows.PushBackItem(new PaperModel(inch, inch, Uni16String()));
      return true;
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

protected:
  // The rows in their order. A list shown and left as it was stays as stored: its records
  // may carry the keys in another order or the names as 8-bit texts.
  void CommitChangesSelf() override
  {
    bool unchanged = mRows.GetNumberOfItems() == static_cast<int>(mShown.size());
    for (int i = 0; unchanged && i < mRows.GetNumberOfItems(); ++i)
      unchanged = static_cast<const PaperModel&>(*mRows.GetItem(i)).Values() == mShown[static_cast<std::size_t>(i)];
    if (unchanged)
      return;
    StepKernel::ListProperty& stored = mPaperActivity.mPaperSizes;
    // Rows changed back to those read are the list as read, its records as they were written.
    if (Rows() == mRead) {
      stored.ReadFromPWSDatum(mReadList);
      mShown.clear();
      for (const auto& [values, item] : mRead)
        mShown.push_back(values);
      return;
    }
    stored.Reinitialise();
    mShown.clear();
    for (int i = 0; i < mRows.GetNumberOfItems(); ++i) {
      const auto& row = static_cast<const PaperModel&>(*mRows.GetItem(i));
      PWSRecord record = PaperSize(VelSys::UTF8FromUni16String(row.mName), row.mWidth, row.mHeight);
      record.SetItemId(row.mItemId);
      stored.AppendItem(record);
      mShown.push_back(row.Values());
    }
  }

private:
  // The rows' values with the item each was read as.
  std::vector<std::pair<std::tuple<int32_t, int32_t, Uni16String>, uint64_t>> Rows() const
  {
    std::vector<std::pair<std::tuple<int32_t, int32_t, Uni16String>, uint64_t>> rows;
    for (int i = 0; i < mRows.GetNumberOfItems(); ++i) {
      const auto& row = static_cast<const PaperModel&>(*mRows.GetItem(i));
      rows.emplace_back(row.Values(), row.mItemId);
    }
    return rows;
  }

  FitToPaperActivity& mPaperActivity;
  VelUI::VelUIDefaultListModel mRows;
  std::vector<std::tuple<int32_t, int32_t, Uni16String>> mShown;  // the rows as the step holds them
  std::vector<std::pair<std::tuple<int32_t, int32_t, Uni16String>, uint64_t>> mRead; // as read
  PWSDatum mReadList;                                              // the list as read
  BoxPopupMenu* mBox = nullptr;
  HalixPopup* mLayout = nullptr;
  HalixCheckBox* mRotate = nullptr;
  Halix::DynamicListPane* mPapers = nullptr;
};

VelUI::VelUIPane* FitToPaperActivity::CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit)
{
  return new FitToPaperActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void FitToPaperActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::FitToPaperActivity>();
}

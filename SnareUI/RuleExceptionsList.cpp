#include "SnareUI/RuleExceptionsList.h"
#include "SnareUI/RangeLimiters.h"
#include "SnareUI/SnareUILocalize.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPanePopup.h"
#include "VelUI/Controls/VelUIPaneSegmentedButton.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/QuantityManager.h"
#include "VelSys/Unit.h"
#include <algorithm>

namespace SnareUI::RuleSheetUI {

using RuleSheets::Exception;
using VelSys::FourCC;
using VelUI::VelUIPaneSegmentedButton;

namespace {

constexpr unsigned long kModelChanged = FourCC("modc");
constexpr unsigned long kModelDeleted = FourCC("modd");
constexpr unsigned long kControlHit = FourCC("phit");
constexpr unsigned long kUserValue = FourCC("pvlu");
constexpr unsigned long kTypeChanged = FourCC("ETCh");
constexpr unsigned int kTypeBase = FourCC("ETID");
constexpr unsigned int kDecisionBase = FourCC("EDID");
constexpr unsigned int kFillingBase = FourCC("EPID");
constexpr unsigned int kDirectionBase = FourCC("EDMo");
constexpr int kTypeCount = 13;

enum Card { kDecisionCard, kDistanceCard, kPercentageCard, kTruncationCard, kCapsCard, kCornersCard, kFillingCard,
            kDirectionCard };

void Remove(std::vector<ExceptionType>& types, ExceptionType type)
{
  types.erase(std::remove(types.begin(), types.end(), type), types.end());
}

void AddSorted(std::vector<ExceptionType>& types, ExceptionType type)
{
  if (std::find(types.begin(), types.end(), type) == types.end())
    types.insert(std::upper_bound(types.begin(), types.end(), type), type);
}

struct Segment {
  const char* image;
  const char* tooltip;
};

VelUIPaneSegmentedButton* MakeSegments(VelUI::VelUIPane* parent, std::initializer_list<Segment> segments)
{
  auto* button = new VelUIPaneSegmentedButton(parent, 0u);
  button->SetNumberOfSegments(static_cast<int>(segments.size()));
  int index = 0;
  for (const Segment& segment : segments) {
    button->SetImage(index, segment.image, "trapX");
    button->SetTooltip(index, Localize(segment.tooltip));
    button->SetBehavior(index, VelUIPaneSegmentedButton::kSelectOne);
    ++index;
  }
  return button;
}

void Press(VelUIPaneSegmentedButton* button, int segment, int count)
{
  for (int i = 0; i < count; ++i)
    button->Set(i, i == segment);
}

int SelectedValue(const VelUI::VelUIPanePopup* popup, unsigned int base)
{
  const int selected = popup->GetSelectedItem();
  return selected >= 0 ? static_cast<int>(popup->GetCommandID(selected) - base) : 0;
}

void Fill(VelUI::VelUIPanePopup* popup, std::initializer_list<std::pair<const char*, unsigned int>> items)
{
  popup->Clear();
  for (const auto& [key, value] : items)
    popup->AddString(key ? Localize(key) : Uni16String(), value);
}

// A card's holder: the control keeps its standard width at the left of the card.
template <typename Control, typename... Arguments>
Control* Held(VelUI::VelUIPane* row, VelUI::VelUIPane*& holder, Arguments&&... arguments)
{
  holder = new VelUI::VelUIPaneContaining(row, 0u);
  auto* control = new Control(holder, std::forward<Arguments>(arguments)...);
  holder->SetLayout(new VelUI::VelUILeftAlignLayout(control, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard));
  return control;
}

// Sizes the field to show whole its prototype and what it shows for the value of `widest`.
void SizeFor(VelUI::VelUIPaneEditEntry& field, const char* prototype, const VelUI::VelUIModel& widest)
{
  field.SetWidestTexts({VelSys::Uni16StringFromUTF8(prototype), field.GetConvertor()->GetString(widest)});
}

} // namespace

// ExceptionModelFactory

bool ExceptionModelFactory::CanCreateModel(const VelUI::VelUIModel*)
{
  return !mFree.empty();
}

VelUI::VelUIModel* ExceptionModelFactory::CreateModel(const VelUI::VelUIModel*)
{
  if (mFree.empty())
    return nullptr;
  Exception exception;
  exception.SetType(mFree.front());
  return new ExceptionModel(exception, mFree);
}

// ExceptionListModel

ExceptionListModel::ExceptionListModel(std::vector<Exception>::const_iterator first,
                                       std::vector<Exception>::const_iterator last, ExceptionModelFactory* factory)
    : mFactory(factory)
{
  std::vector<ExceptionType>& free = mFactory->GetFreeTypes();
  free.clear();
  for (int type = 0; type < kTypeCount; ++type)
    free.push_back(static_cast<ExceptionType>(type));
  for (; first != last; ++first)
    InsertItem(GetNumberOfItems(), new ExceptionModel(*first, free));
}

void ExceptionListModel::InsertItem(int index, VelUI::VelUIModel* item)
{
  auto* row = static_cast<ExceptionModel*>(item);
  const ExceptionType type = row->GetException().GetType();
  mTypes[item] = type;
  Remove(mFactory->GetFreeTypes(), type);
  for (int i = 0; i < GetNumberOfItems(); ++i)
    Remove(static_cast<ExceptionModel*>(GetItem(i))->GetSwitchableTypes(), type);
  Remove(row->GetSwitchableTypes(), type);
  VelUIDefaultListModel::InsertItem(index, item);
}

VelUI::VelUIModel* ExceptionListModel::ExtractItem(int index)
{
  VelUI::VelUIModel* item = GetItem(index);
  const ExceptionType type = mTypes[item];
  mTypes.erase(item);
  AddSorted(mFactory->GetFreeTypes(), type);
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    if (i != index)
      static_cast<ExceptionModel*>(GetItem(i))->GetSwitchableTypes().push_back(type);
  }
  return VelUIDefaultListModel::ExtractItem(index);
}

bool ExceptionListModel::CanInsertItem(int) const
{
  return GetNumberOfItems() < kMaximumRows;
}

bool ExceptionListModel::CanExtractItem(int) const
{
  return GetNumberOfItems() > 1;
}

void ExceptionListModel::GetExceptions(std::vector<Exception>& exceptions) const
{
  for (int i = 0; i < GetNumberOfItems(); ++i)
    exceptions.push_back(static_cast<const ExceptionModel*>(GetItem(i))->GetException());
}

bool ExceptionListModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  if (message != kTypeChanged)
    return VelUIDefaultListModel::ListenToMessageSelf(sender, message, parameter);
  for (int i = 0; i < GetNumberOfItems(); ++i) {
    auto* row = static_cast<ExceptionModel*>(GetItem(i));
    if (static_cast<const VelSys::Broadcaster*>(row) != sender)
      continue;
    const ExceptionType old = mTypes[row];
    const ExceptionType now = row->GetException().GetType();
    if (old == now)
      return true;
    mTypes[row] = now;
    Remove(mFactory->GetFreeTypes(), now);
    AddSorted(mFactory->GetFreeTypes(), old);
    for (int j = 0; j < GetNumberOfItems(); ++j) {
      std::vector<ExceptionType>& switchable = static_cast<ExceptionModel*>(GetItem(j))->GetSwitchableTypes();
      Remove(switchable, now);
      switchable.push_back(old);
    }
    NotifyItemsUpdated(0, GetNumberOfItems() - 1);
    return true;
  }
  return true;
}

// ExceptionModelPane

ExceptionModelPane::ExceptionModelPane(VelUI::VelUIPane* parent) : VelUIPaneContaining(parent, 0u)
{
  mTypePopup = new VelUI::VelUIPanePopup(this, 0u);
  Fill(mTypePopup, {{"TRAP", kTypeBase + 0},
                    {"TRAPPING DISTANCE", kTypeBase + 1},
                    {"TRAP COLOR INTENSITY", kTypeBase + 2},
                    {nullptr, 0},
                    {"PULL BACK", kTypeBase + 3},
                    {"PULL BACK DISTANCE", kTypeBase + 4},
                    {"PULL BACK FILLING MODE", kTypeBase + 9},
                    {nullptr, 0},
                    {"REVERSE", kTypeBase + 5},
                    {nullptr, 0},
                    {"TRUNCATE TRAPS", kTypeBase + 6},
                    {"END CAPS", kTypeBase + 7},
                    {"TRAP CORNERS", kTypeBase + 8},
                    {"DIRECTION MODE", kTypeBase + 10},
                    {"HORIZONTAL SCALE", kTypeBase + 11},
                    {"VERTICAL SCALE", kTypeBase + 12}});

  VelUI::VelUIPane* holders[8] = {};
  mDecision = Held<VelUI::VelUIPanePopup>(this, holders[kDecisionCard], 0u);

  // Distances: above 0 mm, as the limiter starts.
  mDistanceModel = std::make_unique<UnitModelRangeLimiter>(
      new VelUI::VelUIPersistentUnitModel(VelSys::GetMillimeterUnit(), 0.2));
  mDistanceField = Held<VelUI::VelUIPaneEditEntry>(this, holders[kDistanceCard], 0u);
  mDistanceField->SetConvertor(new VelUI::VelUIDefaultStringConvertor(
      new VelUI::VelUIUnitModelFormatter(VelSys::GetLengthQuantityName(), 2),
      new VelUI::VelUIUnitModelParser(VelSys::GetLengthQuantityName())));
  SizeFor(*mDistanceField, "0.001mm", VelUI::VelUIPersistentUnitModel(VelSys::GetMillimeterUnit(), kWidestDistance));
  mDistanceField->SetModel(mDistanceModel.get());

  mPercentageModel = std::make_unique<UnitModelRangeLimiter>(
      new VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), 100.0));
  mPercentageModel->SetMinimumValue(0.0);
  mPercentageField = Held<VelUI::VelUIPaneEditEntry>(this, holders[kPercentageCard], 0u);
  mPercentageField->SetConvertor(new VelUI::VelUIDefaultStringConvertor(
      new VelUI::VelUIUnitModelFormatter(VelSys::GetPercentageUnit(), 2, 2),
      new VelUI::VelUIUnitModelParser(VelSys::GetPercentageUnit())));
  SizeFor(*mPercentageField, "100.00%", VelUI::VelUIPersistentUnitModel(VelSys::GetPercentageUnit(), kWidestPercentage));
  mPercentageField->SetModel(mPercentageModel.get());

  holders[kTruncationCard] = new VelUI::VelUIPaneContaining(this, 0u);
  mTruncation = MakeSegments(holders[kTruncationCard], {{"trunc_center", "ON CENTER"}, {"trunc_edge", "ON EDGE"}});
  holders[kTruncationCard]->SetLayout(
      new VelUI::VelUILeftAlignLayout(mTruncation, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard));
  holders[kCapsCard] = new VelUI::VelUIPaneContaining(this, 0u);
  mCaps = MakeSegments(holders[kCapsCard], {{"caps_perpendicular", "SQUARE"}, {"caps_round", "ROUND"},
                              {"caps_tangent", "OBJECT DEPENDENT"}});
  holders[kCapsCard]->SetLayout(
      new VelUI::VelUILeftAlignLayout(mCaps, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard));

  auto* corners = new VelUI::VelUIPaneContaining(this, 0u);
  holders[kCornersCard] = corners;
  mCorners = MakeSegments(corners, {{"join_round", "ROUND"}, {"join_bevel", "BEVELED"}, {"join_miter", "MITERED"}});
  mMiterModel = std::make_unique<DoubleModelRangeLimiter>(new VelUI::VelUIPersistentDoubleModel(4.0));
  mMiterModel->SetMinimumValue(0.0);
  mMiterField = new VelUI::VelUIPaneEditEntry(corners, 0u);
  // A negative limit is refused, not dropped: the unit fields' parsers ask their limiters, this
  // plain number's convertor asks its limiter.
  mMiterField->SetConvertor(new LimitedStringConvertor(new VelUI::VelUIDoubleModelFormatter(1, 0),
                                                       new VelUI::VelUIDoubleModelParser(), 1));
  SizeFor(*mMiterField, "500.0", VelUI::VelUIPersistentDoubleModel(kWidestMiterLimit));
  mMiterField->SetModel(mMiterModel.get());
  auto* cornersRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  cornersRow->AddItem(mCorners, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  cornersRow->AddItem(mMiterField, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  cornersRow->AddItem(new VelUI::VelUIAreaLayout(0, 0), 1);
  corners->SetLayout(cornersRow);

  mFilling = Held<VelUI::VelUIPanePopup>(this, holders[kFillingCard], 0u);
  mDirection = Held<VelUI::VelUIPanePopup>(this, holders[kDirectionCard], 0u);

  mCards = new VelUI::VelUICardLayout();
  mCards->UseVisibleCardForStandardSize(true);
  for (int card = kDecisionCard; card <= kDirectionCard; ++card)
    mCards->AddCard(card, holders[card]);

  auto* row = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
  row->AddItem(new VelUI::VelUIAreaLayout(2, 2), 0);
  row->AddItem(mTypePopup, 0, VelUI::kSizeHintStandard, VelUI::kSizeHintStandard);
  row->AddItem(mCards, 1);
  SetLayout(row);

  for (const VelSys::Broadcaster* broadcaster :
       std::initializer_list<const VelSys::Broadcaster*>{mTypePopup, mDecision, mFilling, mDirection, mTruncation, mCaps,
                                                         mCorners, mDistanceModel.get(), mPercentageModel.get(),
                                                         mMiterModel.get()})
    broadcaster->AddListener(this);
}

// The fields still show the models: unbind them before the models go.
ExceptionModelPane::~ExceptionModelPane()
{
  SetModel(nullptr);
  mDistanceField->SetModel(nullptr);
  mPercentageField->SetModel(nullptr);
  mMiterField->SetModel(nullptr);
}

void ExceptionModelPane::SetModel(ExceptionModel* model)
{
  if (model == mModel)
    return;
  if (mModel)
    mModel->RemoveListener(this);
  mModel = model;
  // The view deletes a removed row's model; the pane must not outlive its pointer.
  if (mModel)
    mModel->AddListener(this);
}

int ExceptionModelPane::GetVisibleCard() const
{
  return mCards->GetVisibleCard();
}

void ExceptionModelPane::ShowCard(int card)
{
  mCards->ShowCard(card);
  UpdateGeometry();
  // A popup refilled for a new type wants a new width even where the card keeps its bounds.
  if (VelUI::VelUIPane* holder = mCards->GetPane(card))
    holder->UpdateGeometry();
}

void ExceptionModelPane::UpdateLayout()
{
  if (!mModel)
    return;
  const Exception& exception = mModel->GetException();
  const int type = static_cast<int>(exception.GetType());
  mTypePopup->SelectStoredValue(kTypeBase, static_cast<int32_t>(type));
  if (type < 0 || type >= kTypeCount)
    return;
  // Values written into the models here are the exception's own: they must not be written back.
  mUpdating = true;
  switch (exception.GetType()) {
  case ExceptionType::TrapDistance:
  case ExceptionType::PullBackDistance:
    mDistanceModel->SetValue(exception.GetValue());
    ShowCard(kDistanceCard);
    break;
  case ExceptionType::TrapColorIntensity:
  case ExceptionType::HorizontalScale:
  case ExceptionType::VerticalScale:
    mPercentageModel->SetValue(exception.GetValue() * 100.0);
    ShowCard(kPercentageCard);
    break;
  case ExceptionType::TruncateTraps:
    Press(mTruncation, exception.GetTruncation() == RuleSheets::Truncation::OnEdge ? 1 : 0, 2);
    ShowCard(kTruncationCard);
    break;
  case ExceptionType::EndCaps:
    Press(mCaps, exception.GetCaps() == RuleSheets::Caps::Perpendicular ? 0 : exception.GetCaps() == RuleSheets::Caps::Round ? 1 : 2, 3);
    ShowCard(kCapsCard);
    break;
  case ExceptionType::TrapCorners:
    if (exception.GetCorners() == RuleSheets::Corners::Rounded) {
      Press(mCorners, 0, 3);
      mMiterField->SetVisible(false);
    } else if (exception.GetCorners() == RuleSheets::Corners::Mitered) {
      mMiterModel->SetValue(exception.GetValue());
      Press(mCorners, 2, 3);
      mMiterField->SetVisible(true);
    } else {
      Press(mCorners, 1, 3);
      mMiterField->SetVisible(false);
    }
    ShowCard(kCornersCard);
    mMiterField->GetParent()->UpdateGeometry();
    break;
  case ExceptionType::PullBackFillingMode:
    Fill(mFilling, {{"NORMAL", kFillingBase + 0}, {"SHARPEN", kFillingBase + 1}});
    mFilling->SelectStoredValue(kFillingBase, static_cast<int32_t>(exception.GetPullbackFillingMode()));
    ShowCard(kFillingCard);
    break;
  case ExceptionType::DirectionMode:
    Fill(mDirection, {{"NORMAL", kDirectionBase + 0}, {"BIDIRECTIONAL", kDirectionBase + 1}});
    mDirection->SelectStoredValue(kDirectionBase, static_cast<int32_t>(exception.GetDirectionMode()));
    ShowCard(kDirectionCard);
    break;
  case ExceptionType::Trapping:
  case ExceptionType::PullBack:
  case ExceptionType::ReverseTrapping: {
    const char* force = "ALWAYS TRAP";
    const char* notAllowed = "DO NOT TRAP";
    if (exception.GetType() == ExceptionType::PullBack) {
      force = "ALWAYS PULL BACK";
      notAllowed = "DO NOT PULL BACK";
    } else if (exception.GetType() == ExceptionType::ReverseTrapping) {
      force = "ALWAYS TRAP REVERSED";
      notAllowed = "DO NOT TRAP REVERSED";
    }
    Fill(mDecision, {{"AUTOMATIC", kDecisionBase + 0}, {nullptr, 0}, {force, kDecisionBase + 1},
                     {notAllowed, kDecisionBase + 2}});
    mDecision->SelectStoredValue(kDecisionBase, static_cast<int32_t>(exception.GetDecision()));
    ShowCard(kDecisionCard);
    break;
  }
  }
  mUpdating = false;
}

bool ExceptionModelPane::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                             VelSys::BroadcastParameter* parameter)
{
  using namespace RuleSheets;
  if (message == kModelDeleted && mModel && sender == static_cast<const VelSys::Broadcaster*>(mModel)) {
    mModel = nullptr;
    return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }
  if (!mModel || mUpdating)
    return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  Exception& exception = mModel->GetException();
  auto is = [sender](const void* broadcaster) { return sender == broadcaster; };
  if (message == kUserValue) {
    if (is(static_cast<const VelSys::Broadcaster*>(mTypePopup))) {
      ExceptionModel* model = mModel;
      exception.SetType(static_cast<ExceptionType>(SelectedValue(mTypePopup, kTypeBase)));
      model->DoSendMessage(kTypeChanged);
    } else if (is(static_cast<const VelSys::Broadcaster*>(mDecision))) {
      exception.SetDecision(static_cast<Exception::Decision>(SelectedValue(mDecision, kDecisionBase)));
    } else if (is(static_cast<const VelSys::Broadcaster*>(mFilling))) {
      exception.SetPullbackFillingMode(static_cast<PullbackFillingMode>(SelectedValue(mFilling, kFillingBase)));
    } else if (is(static_cast<const VelSys::Broadcaster*>(mDirection))) {
      exception.SetDirectionMode(static_cast<DirectionMode>(SelectedValue(mDirection, kDirectionBase)));
    }
    UpdateLayout();
  } else if (message == kControlHit) {
    if (is(static_cast<const VelSys::Broadcaster*>(mTruncation))) {
      exception.SetTruncation(mTruncation->IsSet(1) ? Truncation::OnEdge : Truncation::OnCenter);
    } else if (is(static_cast<const VelSys::Broadcaster*>(mCaps))) {
      exception.SetCaps(mCaps->IsSet(0) ? Caps::Perpendicular : mCaps->IsSet(1) ? Caps::Round : Caps::Tangential);
    } else if (is(static_cast<const VelSys::Broadcaster*>(mCorners))) {
      exception.SetCorners(mCorners->IsSet(0) ? Corners::Rounded : mCorners->IsSet(2) ? Corners::Mitered : Corners::Beveled);
      mMiterField->SetVisible(mCorners->IsSet(2));
    }
    UpdateLayout();
  } else if (message == kModelChanged) {
    if (is(static_cast<const VelSys::Broadcaster*>(mPercentageModel.get())))
      exception.SetValue(mPercentageModel->GetValue() * 0.01);
    else if (is(static_cast<const VelSys::Broadcaster*>(mDistanceModel.get()))
             || is(static_cast<const VelSys::Broadcaster*>(mMiterModel.get())))
      exception.SetValue(is(static_cast<const VelSys::Broadcaster*>(mMiterModel.get())) ? mMiterModel->GetValue()
                                                                                        : mDistanceModel->GetValue());
  }
  return VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
}

// ExceptionModelRenderer

VelUI::VelUIPane* ExceptionModelRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  return new ExceptionModelPane(parent);
}

void ExceptionModelRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  auto* row = dynamic_cast<ExceptionModelPane*>(&pane);
  auto* exceptionModel = dynamic_cast<ExceptionModel*>(model);
  if (!row || !exceptionModel)
    return;
  row->SetModel(exceptionModel);
  VelUI::VelUIPanePopup* popup = row->GetTypePopup();
  const std::vector<ExceptionType>& switchable = exceptionModel->GetSwitchableTypes();
  for (int i = 0; i < popup->GetNumberOfItems(); ++i) {
    const unsigned int value = popup->GetCommandID(i);
    if (value < kTypeBase || value >= kTypeBase + kTypeCount)
      continue; // separators stay as they are
    const auto type = static_cast<ExceptionType>(value - kTypeBase);
    popup->SetItemEnabled(i, type == exceptionModel->GetException().GetType()
                                 || std::find(switchable.begin(), switchable.end(), type) != switchable.end());
  }
  row->UpdateLayout();
}

} // namespace SnareUI::RuleSheetUI

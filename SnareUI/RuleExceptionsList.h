#pragma once
// The exceptions of one trapping rule in the rule editor window: a dynamic list with one row per
// exception. Each exception type appears at most once in a rule, so a type that one row uses is
// disabled in the type popup of every other row, and a new row takes the smallest free type.
#include "RuleSheet/Exception.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModelFactory.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include <map>
#include <memory>
#include <vector>

namespace VelUI {
class VelUICardLayout;
class VelUIPaneEditEntry;
class VelUIPanePopup;
class VelUIPaneSegmentedButton;
} // namespace VelUI

namespace SnareUI {
class DoubleModelRangeLimiter;
class UnitModelRangeLimiter;
} // namespace SnareUI

namespace SnareUI::RuleSheetUI {

using ExceptionType = RuleSheets::Exception::Type;

// One row: its exception (a copy the row edits in place) and the types the row may switch to.
// Sends 'ETCh' after its row changed the type.
class ExceptionModel : public VelUI::VelUIModel {
public:
  ExceptionModel(const RuleSheets::Exception& exception, std::vector<ExceptionType> switchable)
      : mException(exception), mSwitchable(std::move(switchable))
  {
  }
  RuleSheets::Exception& GetException() { return mException; }
  const RuleSheets::Exception& GetException() const { return mException; }
  std::vector<ExceptionType>& GetSwitchableTypes() { return mSwitchable; }
  const std::vector<ExceptionType>& GetSwitchableTypes() const { return mSwitchable; }

private:
  RuleSheets::Exception mException;
  std::vector<ExceptionType> mSwitchable;
};

// Makes new rows of the smallest free type; the list model keeps the free types.
class ExceptionModelFactory : public VelUI::VelUIModelFactory {
public:
  bool CanCreateModel(const VelUI::VelUIModel* model) override;
  VelUI::VelUIModel* CreateModel(const VelUI::VelUIModel* model) override;

  // Ascending.
  std::vector<ExceptionType>& GetFreeTypes() { return mFree; }

private:
  std::vector<ExceptionType> mFree;
};

class ExceptionListModel : public VelUI::VelUIDefaultListModel {
public:
  // At most nine rows, at least one while the view may remove them.
  static constexpr int kMaximumRows = 9;

  // `factory` is not owned and outlives the list.
  ExceptionListModel(std::vector<RuleSheets::Exception>::const_iterator first,
                     std::vector<RuleSheets::Exception>::const_iterator last, ExceptionModelFactory* factory);

  void InsertItem(int index, VelUI::VelUIModel* item) override;
  VelUI::VelUIModel* ExtractItem(int index) override;
  bool CanInsertItem(int index) const override;
  bool CanExtractItem(int index) const override;

  // Appends every row's exception, in row order.
  void GetExceptions(std::vector<RuleSheets::Exception>& exceptions) const;

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  ExceptionModelFactory* mFactory;
  std::map<const VelUI::VelUIModel*, ExceptionType> mTypes;
};

// The pane of one row: the type popup and, beside it, the control of the type's value.
class ExceptionModelPane : public VelUI::VelUIPaneContaining {
public:
  // The values the fields have no upper limit for, but show whole at their width (in the unit
  // each shows, measured with its font): a distance of 10 m less a hundredth of a millimetre,
  // 9999.99 % and a miter limit of 9999.9. Wider values scroll in their field.
  static constexpr double kWidestDistance = 9999.99; // millimetres
  static constexpr double kWidestPercentage = 9999.99;
  static constexpr double kWidestMiterLimit = 9999.9;

  explicit ExceptionModelPane(VelUI::VelUIPane* parent);
  ~ExceptionModelPane() override;

  // Null: the row shows nothing new and keeps its state.
  void SetModel(ExceptionModel* model);
  ExceptionModel* GetModel() const { return mModel; }
  void UpdateLayout();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

  VelUI::VelUIPanePopup* GetTypePopup() const { return mTypePopup; }
  VelUI::VelUIPanePopup* GetDecisionPopup() const { return mDecision; }
  VelUI::VelUIPaneEditEntry* GetDistanceField() const { return mDistanceField; }
  VelUI::VelUIPaneEditEntry* GetPercentageField() const { return mPercentageField; }
  VelUI::VelUIPaneSegmentedButton* GetTruncationButtons() const { return mTruncation; }
  VelUI::VelUIPaneSegmentedButton* GetCapsButtons() const { return mCaps; }
  VelUI::VelUIPaneSegmentedButton* GetCornerButtons() const { return mCorners; }
  VelUI::VelUIPaneEditEntry* GetMiterField() const { return mMiterField; }
  VelUI::VelUIPanePopup* GetFillingPopup() const { return mFilling; }
  VelUI::VelUIPanePopup* GetDirectionPopup() const { return mDirection; }
  int GetVisibleCard() const;

private:
  void ShowCard(int card);

  ExceptionModel* mModel = nullptr;
  bool mUpdating = false;
  std::unique_ptr<SnareUI::UnitModelRangeLimiter> mDistanceModel;
  std::unique_ptr<SnareUI::UnitModelRangeLimiter> mPercentageModel;
  std::unique_ptr<SnareUI::DoubleModelRangeLimiter> mMiterModel;
  VelUI::VelUIPanePopup* mTypePopup = nullptr;
  VelUI::VelUICardLayout* mCards = nullptr; // owned by the row's layout
  VelUI::VelUIPanePopup* mDecision = nullptr;
  VelUI::VelUIPaneEditEntry* mDistanceField = nullptr;
  VelUI::VelUIPaneEditEntry* mPercentageField = nullptr;
  VelUI::VelUIPaneSegmentedButton* mTruncation = nullptr;
  VelUI::VelUIPaneSegmentedButton* mCaps = nullptr;
  VelUI::VelUIPaneSegmentedButton* mCorners = nullptr;
  VelUI::VelUIPaneEditEntry* mMiterField = nullptr;
  VelUI::VelUIPanePopup* mFilling = nullptr;
  VelUI::VelUIPanePopup* mDirection = nullptr;
};

class ExceptionModelRenderer : public VelUI::VelUIModelRenderer {
public:
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;
};

} // namespace SnareUI::RuleSheetUI

#pragma once
// The DISTANCE, INTENSITY and HITS columns of the colour-pair review tree. The distance and
// intensity cells are editable in place; an edit does not write the pair but hands the value to
// the review pane, which applies it to the selected hits' pairs.
#include "SnareUI/ColorPairTreeAdapters.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIModelComparator.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include <memory>

namespace VelUI {
class VelUIPaneStaticTextLightweight;
class VelUIPaneTreeView;
} // namespace VelUI

namespace SnareUI {

class PaneStringView;

// One row's value as a unit model. A hit row shows its pair's value.
class RowValueUnitModelAdapter : public VelUI::VelUIUnitModel {
public:
  ~RowValueUnitModelAdapter() override;
  double GetValue() const override { return mValue; }
  // A different value (NaN always differs) is stored and handed to the change callback; no
  // 'modc' is sent: the review pane refreshes the rows after it applied the change.
  void SetValue(double value) override;
  // Whether the modification mark is due.
  bool IsModified() const;
  void SetChangeCallback(ValueCallback callback) { mChanged = std::move(callback); }
  VelUI::VelUIModel* GetRow() const { return mRow; }

protected:
  RowValueUnitModelAdapter(const VelSys::Unit& unit, VelUI::VelUIModel* row, ChromaDuoLib::ColorPairs::ColorPairModel* pair,
                           IgnoreTest ignore, ChromaDuoLib::ColorPairs::Property property, double value);
  // The value handed on for the shown value `value`.
  virtual double ToCallbackValue(double value) const { return value; }

private:
  ChromaDuoLib::ColorPairs::ColorPairModel* mPair;
  VelUI::VelUIModel* mRow;
  IgnoreTest mIgnore; // the pair-row form only
  ChromaDuoLib::ColorPairs::Property mProperty;
  double mValue;
  ValueCallback mChanged;
};

// The trap distance in points.
class DistanceUnitModelAdapter : public RowValueUnitModelAdapter {
public:
  explicit DistanceUnitModelAdapter(EdgeModelAdapter* hit);
  DistanceUnitModelAdapter(ColorPairModelAdapter* pair, IgnoreTest ignore);
};

// The opacity in percent; the callback gets the fraction.
class IntensityUnitModelAdapter : public RowValueUnitModelAdapter {
public:
  explicit IntensityUnitModelAdapter(EdgeModelAdapter* hit);
  IntensityUnitModelAdapter(ColorPairModelAdapter* pair, IgnoreTest ignore);

protected:
  double ToCallbackValue(double value) const override { return value / 100.0; }
};

// A cell: the value's text view, then the modification mark.
class ColorPairValuePane : public VelUI::VelUIPaneContaining {
public:
  ~ColorPairValuePane() override;
  // Binds a pair or hit row (anything else shows nothing).
  void SetModel(VelUI::VelUIModel* model);
  PaneStringView* GetTextView() const { return mText; }
  VelUI::VelUIPaneStaticTextLightweight* GetMark() const { return mMark; }
  RowValueUnitModelAdapter* GetAdapter() const { return mAdapter.get(); }

protected:
  ColorPairValuePane(VelUI::VelUIPane* parent, IgnoreTest ignore, ValueCallback changed);
  void Build(PaneStringView* text);
  virtual std::unique_ptr<RowValueUnitModelAdapter> MakeAdapter(VelUI::VelUIModel* row) const = 0;

  IgnoreTest mIgnore;
  ValueCallback mChanged;
  PaneStringView* mText = nullptr;
  VelUI::VelUIPaneStaticTextLightweight* mMark = nullptr;
  std::unique_ptr<RowValueUnitModelAdapter> mAdapter;
};

class ColorPairDistancePane : public ColorPairValuePane {
public:
  ColorPairDistancePane(VelUI::VelUIPane* parent, IgnoreTest ignore, ValueCallback changed);
  ~ColorPairDistancePane() override;
  // Shows the value again in the user's new length unit on the quantity manager's 'QquC'.
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  std::unique_ptr<RowValueUnitModelAdapter> MakeAdapter(VelUI::VelUIModel* row) const override;
};

class ColorPairIntensityPane : public ColorPairValuePane {
public:
  ColorPairIntensityPane(VelUI::VelUIPane* parent, IgnoreTest ignore, ValueCallback changed);

protected:
  std::unique_ptr<RowValueUnitModelAdapter> MakeAdapter(VelUI::VelUIModel* row) const override;
};

class ColorPairDistanceRenderer : public VelUI::VelUIModelRenderer {
public:
  ColorPairDistanceRenderer(IgnoreTest ignore, ValueCallback changed)
      : mIgnore(std::move(ignore)), mChanged(std::move(changed))
  {
  }
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  IgnoreTest mIgnore;
  ValueCallback mChanged;
};

class ColorPairIntensityRenderer : public VelUI::VelUIModelRenderer {
public:
  ColorPairIntensityRenderer(IgnoreTest ignore, ValueCallback changed)
      : mIgnore(std::move(ignore)), mChanged(std::move(changed))
  {
  }
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  IgnoreTest mIgnore;
  ValueCallback mChanged;
};

// The number of hits a pair row stands for; empty for hit rows.
class ColorPairHitsFormatter : public VelUI::VelUIModelFormatter {
public:
  explicit ColorPairHitsFormatter(HitCountFunction count) : mCount(std::move(count)) {}
  Uni16String GetString(const VelUI::VelUIModel& model) const override;

private:
  HitCountFunction mCount;
};

// Hit rows keep ascending order under their pair whichever way the column sorts: the view sorts
// stably and then reverses the whole order for a descending sort.
bool HitRowsLess(const VelUI::VelUIPaneTreeView& view, const EdgeModelAdapter& a, const EdgeModelAdapter& b);

class ColorPairHitsComparator : public VelUI::VelUIModelComparator {
public:
  ColorPairHitsComparator(VelUI::VelUIPaneTreeView* view, HitCountFunction count)
      : mView(view), mCount(std::move(count))
  {
  }
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;

private:
  VelUI::VelUIPaneTreeView* mView;
  HitCountFunction mCount;
};

class ColorPairDistanceComparator : public VelUI::VelUIModelComparator {
public:
  explicit ColorPairDistanceComparator(VelUI::VelUIPaneTreeView* view) : mView(view) {}
  bool Less(const VelUI::VelUIModel& a, const VelUI::VelUIModel& b) override;

private:
  VelUI::VelUIPaneTreeView* mView;
};

} // namespace SnareUI

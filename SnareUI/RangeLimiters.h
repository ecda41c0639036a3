#pragma once
// Model wrappers that keep a number inside a range: a value outside it (or NaN) is dropped, not
// clamped, and the wrapped model keeps its value. Each owns the model it wraps and passes the
// wrapped model's messages on as its own, so panes bound to the limiter see every change.
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIUnitModel.h"
#include "VelSys/Broadcaster.h"
#include <limits>
#include <memory>

namespace SnareUI {

// The starting bounds: the smallest positive normal double (so 0 and negative values are refused
// until a minimum is set) and the largest finite double.
inline constexpr double kLimiterDefaultMinimum = std::numeric_limits<double>::min();
inline constexpr double kLimiterDefaultMaximum = std::numeric_limits<double>::max();

class UnitModelRangeLimiter : public VelUI::VelUIUnitModel, public VelSys::Listener {
public:
  // Takes ownership of `model` (not null); the limiter's unit is the model's.
  explicit UnitModelRangeLimiter(VelUI::VelUIUnitModel* model);
  ~UnitModelRangeLimiter() override;
  double GetValue() const override;
  void SetValue(double value) override;
  // Whether SetValue would take the value.
  bool Accepts(double value) const override;
  // The bounds; the starting minimum is told as "above 0", the starting maximum not at all.
  VelUI::VelUIValueLimits GetLimits() const override;
  // A minimum above the current value raises the wrapped model to it.
  void SetMinimumValue(const double& minimum);
  // A maximum below the current value lowers the wrapped model to it.
  void SetMaximumValue(const double& maximum);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  std::unique_ptr<VelUI::VelUIUnitModel> mModel;
  double mMinimum = kLimiterDefaultMinimum;
  double mMaximum = kLimiterDefaultMaximum;
};

class DoubleModelRangeLimiter : public VelUI::VelUIDoubleModel, public VelSys::Listener {
public:
  // Takes ownership of `model` (not null).
  explicit DoubleModelRangeLimiter(VelUI::VelUIDoubleModel* model);
  ~DoubleModelRangeLimiter() override;
  double GetValue() const override;
  void SetValue(double value) override;
  bool Accepts(double value) const;
  VelUI::VelUIValueLimits GetLimits() const;
  void SetMinimumValue(const double& minimum);
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  std::unique_ptr<VelUI::VelUIDoubleModel> mModel;
  double mMinimum = kLimiterDefaultMinimum;
  double mMaximum = kLimiterDefaultMaximum;
};

// The text strategy of a field over a limiter: what the parser reads, when the limiter would drop
// it, is refused like a text that does not read, so the field keeps its value and the focus and
// the command that committed it stops. Over other models it is the default convertor.
class LimitedStringConvertor : public VelUI::VelUIStringConvertor {
public:
  // Takes ownership of both. `decimals`: at most as many as the limits of a plain number are
  // told with (a unit limiter's are told by the parser, in the unit typed in).
  LimitedStringConvertor(VelUI::VelUIModelFormatter* formatter, VelUI::VelUIModelParser* parser, int decimals = 2);
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
  bool CanSetString(const VelUI::VelUIModel& model, const Uni16String& text) const override;
  VelUI::VelUITextRefusal ExplainRefusal(const VelUI::VelUIModel& model, const Uni16String& text) const override;

private:
  // Reading into a copy of the value is no edit of the field's model.
  mutable VelUI::VelUIDefaultStringConvertor mConvertor;
  int mDecimals;
};

} // namespace SnareUI

#include "RuleSheet/RuleSheet.h"
#include <tuple>

namespace RuleSheets {

RuleSheet::RuleSheet() : mName(VelSys::Uni16StringFromPlatformCString("Default")) {}

void RuleSheet::SetTicketName(const Uni16String& name)
{
  if (mName != name)
    mName = name;
}

void RuleSheet::SetTicketChangedNotificationFunction(const boost::function<void()>& callback)
{
  mChanged = callback;
}

void RuleSheet::TicketChanged()
{
  if (mChanged)
    mChanged();
}

void RuleSheet::AddRule(const Rule& rule)
{
  mRules.push_back(rule);
  TicketChanged();
}

RuleSheet::rule_iterator RuleSheet::InsertRule(const_rule_iterator position, const Rule& rule)
{
  auto inserted = mRules.insert(position, rule);
  TicketChanged();
  return inserted;
}

RuleSheet::rule_iterator RuleSheet::RemoveRule(const_rule_iterator position)
{
  auto next = mRules.erase(position);
  TicketChanged();
  return next;
}

bool RuleSheet::operator==(const RuleSheet& other) const
{
  auto parameters = [](const RuleSheet& s) {
    return std::tie(s.mTrappingMode, s.mTrapDistance, s.mMinimumInkDifference, s.mImageTrapDirection,
                    s.mReverseTrapDirection, s.mOpacity, s.mImageTrapType, s.mTruncation, s.mCaps, s.mCorners,
                    s.mMiterLimit, s.mColorPairHandling, s.mSmallObjectSize, s.mIgnoreTrapLayers, s.mIgnoreBitmaps,
                    s.mCloseSmallGaps, s.mSmallGapSize, s.mHasBlackDistance, s.mBlackDistance, s.mHasSpotDistance,
                    s.mSpotDistance, s.mHasImageDistance, s.mImageDistance, s.mHasPullbackDistance,
                    s.mPullbackDistance, s.mDontTrapImageToImage, s.mPullbackMode, s.mAlsoPullbackLightInks,
                    s.mDontPullbackVariable, s.mHasBlackTruncation, s.mBlackTruncation, s.mNonCompetingMode,
                    s.mTrapInksToInkSequence);
  };
  static_assert(std::tuple_size_v<decltype(parameters(other))> == 33);
  return parameters(*this) == parameters(other) && mRules == other.mRules;
}

uint32_t RuleSheet::GetVersionNumber() const
{
  if (mTrapInksToInkSequence == InkSequenceMode::AllInks ||
      mTrapInksToInkSequence == InkSequenceMode::AllInksAndReverseOrder)
    return 101;
  for (const Rule& rule : mRules) {
    if (rule.GetFromInk().GetType() == Ink::Type::PrintingMethod ||
        rule.GetToInk().GetType() == Ink::Type::PrintingMethod)
      return 101;
    for (auto e = rule.ExceptionsBegin(); e != rule.ExceptionsEnd(); ++e) {
      auto type = e->GetType();
      if (type == Exception::Type::DirectionMode || type == Exception::Type::HorizontalScale ||
          type == Exception::Type::VerticalScale)
        return 101;
    }
  }
  return 100;
}

} // namespace RuleSheets

#pragma once
// A named set of trapping parameters with an ordered list of trapping rules.
#include "RuleSheet/Rule.h"
#include <boost/function.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace RuleSheets {

class RuleSheet {
public:
  enum class ImageTrapDirection : int32_t { Automatic = 0, AlwaysToImage = 1, AlwaysToLinework = 2 };
  enum class ReverseTrapDirection : int32_t { IntoLightest = 0, IntoDarkest = 1, IntoBoth = 2 };
  enum class ImageTrapType : int32_t { Original = 0, Extend = 1, Flat = 2 };
  enum class ColorPairHandling : int32_t { Different = 0, Same = 1, Small = 2 };
  enum class PullbackMode : int32_t { Allow = 0, RichBlackOnly = 1, DontAllow = 2 };
  enum class NonCompetingMode : int32_t { Rules = 0, Dark = 1, None = 2 };
  enum class InkSequenceMode : int32_t { OpaqueOnly = 0, OpaqueAndSpotInks = 1, AllInks = 2, AllInksAndReverseOrder = 3 };

  using RuleList = std::vector<Rule>;
  using rule_iterator = RuleList::iterator;
  using const_rule_iterator = RuleList::const_iterator;

  RuleSheet();

  Uni16String GetTicketName() const { return mName; }
  // Never calls the change callback.
  void SetTicketName(const Uni16String& name);

  // Called after every setter that changed a value and after every change of the rule list
  // except ClearRules and DeserializeRules. A copy of a sheet keeps the callback.
  void SetTicketChangedNotificationFunction(const boost::function<void()>& callback);
  void TicketChanged();

  // Parameters. Each setter stores and calls the change callback only when the value differs.
  // The trapping mode as a step stores it: 0 normal, 1 reverse; any other value (written by
  // another version or by hand) is kept as read and traps as reverse.
  int32_t GetTrappingMode() const { return mTrappingMode; }
  void SetTrappingMode(int32_t mode) { Change(mTrappingMode, mode); }
  bool GetReverseTrapping() const { return mTrappingMode != 0; }
  // A mode that already traps so is kept.
  void SetReverseTrapping(bool value)
  {
    if (value != GetReverseTrapping())
      SetTrappingMode(value ? 1 : 0);
  }
  double GetTrapDistance() const { return mTrapDistance; }
  void SetTrapDistance(double millimetres) { Change(mTrapDistance, millimetres); }
  double GetMinimumInkDifference() const { return mMinimumInkDifference; }
  void SetMinimumInkDifference(double fraction) { Change(mMinimumInkDifference, fraction); }
  ImageTrapDirection GetImageTrapDirection() const { return mImageTrapDirection; }
  void SetImageTrapDirection(ImageTrapDirection value) { Change(mImageTrapDirection, value); }
  ReverseTrapDirection GetReverseTrapDirection() const { return mReverseTrapDirection; }
  void SetReverseTrapDirection(ReverseTrapDirection value) { Change(mReverseTrapDirection, value); }
  double GetOpacity() const { return mOpacity; }
  void SetOpacity(double fraction) { Change(mOpacity, fraction); }
  ImageTrapType GetImageTrapType() const { return mImageTrapType; }
  void SetImageTrapType(ImageTrapType value) { Change(mImageTrapType, value); }
  Truncation GetTruncation() const { return mTruncation; }
  void SetTruncation(Truncation value) { Change(mTruncation, value); }
  Caps GetCaps() const { return mCaps; }
  void SetCaps(Caps value) { Change(mCaps, value); }
  Corners GetCorners() const { return mCorners; }
  void SetCorners(Corners value) { Change(mCorners, value); }
  double GetMiterLimit() const { return mMiterLimit; }
  void SetMiterLimit(double value) { Change(mMiterLimit, value); }
  ColorPairHandling GetColorPairHandling() const { return mColorPairHandling; }
  void SetColorPairHandling(ColorPairHandling value) { Change(mColorPairHandling, value); }
  double GetSmallObjectSize() const { return mSmallObjectSize; }
  void SetSmallObjectSize(double millimetres) { Change(mSmallObjectSize, millimetres); }
  bool GetIgnoreTrapLayers() const { return mIgnoreTrapLayers; }
  void SetIgnoreTrapLayers(bool value) { Change(mIgnoreTrapLayers, value); }
  bool GetIgnoreBitmaps() const { return mIgnoreBitmaps; }
  void SetIgnoreBitmaps(bool value) { Change(mIgnoreBitmaps, value); }
  bool GetCloseSmallGaps() const { return mCloseSmallGaps; }
  void SetCloseSmallGaps(bool value) { Change(mCloseSmallGaps, value); }
  double GetSmallGapSize() const { return mSmallGapSize; }
  void SetSmallGapSize(double millimetres) { Change(mSmallGapSize, millimetres); }
  bool GetHasBlackDistance() const { return mHasBlackDistance; }
  void SetHasBlackDistance(bool value) { Change(mHasBlackDistance, value); }
  double GetBlackDistance() const { return mBlackDistance; }
  void SetBlackDistance(double millimetres) { Change(mBlackDistance, millimetres); }
  bool GetHasSpotDistance() const { return mHasSpotDistance; }
  void SetHasSpotDistance(bool value) { Change(mHasSpotDistance, value); }
  double GetSpotDistance() const { return mSpotDistance; }
  void SetSpotDistance(double millimetres) { Change(mSpotDistance, millimetres); }
  bool GetHasImageDistance() const { return mHasImageDistance; }
  void SetHasImageDistance(bool value) { Change(mHasImageDistance, value); }
  double GetImageDistance() const { return mImageDistance; }
  void SetImageDistance(double millimetres) { Change(mImageDistance, millimetres); }
  bool GetHasPullbackDistance() const { return mHasPullbackDistance; }
  void SetHasPullbackDistance(bool value) { Change(mHasPullbackDistance, value); }
  double GetPullbackDistance() const { return mPullbackDistance; }
  void SetPullbackDistance(double millimetres) { Change(mPullbackDistance, millimetres); }
  bool GetDontTrapImageToImage() const { return mDontTrapImageToImage; }
  void SetDontTrapImageToImage(bool value) { Change(mDontTrapImageToImage, value); }
  PullbackMode GetPullbackMode() const { return mPullbackMode; }
  void SetPullbackMode(PullbackMode value) { Change(mPullbackMode, value); }
  bool GetAlsoPullbackLightInks() const { return mAlsoPullbackLightInks; }
  void SetAlsoPullbackLightInks(bool value) { Change(mAlsoPullbackLightInks, value); }
  bool GetDontPullbackVariable() const { return mDontPullbackVariable; }
  void SetDontPullbackVariable(bool value) { Change(mDontPullbackVariable, value); }
  bool GetHasBlackTruncation() const { return mHasBlackTruncation; }
  void SetHasBlackTruncation(bool value) { Change(mHasBlackTruncation, value); }
  Truncation GetBlackTruncation() const { return mBlackTruncation; }
  void SetBlackTruncation(Truncation value) { Change(mBlackTruncation, value); }
  NonCompetingMode GetNonCompetingMode() const { return mNonCompetingMode; }
  void SetNonCompetingMode(NonCompetingMode value) { Change(mNonCompetingMode, value); }
  InkSequenceMode GetTrapInksToInkSequence() const { return mTrapInksToInkSequence; }
  void SetTrapInksToInkSequence(InkSequenceMode value) { Change(mTrapInksToInkSequence, value); }

  // Rules.
  const_rule_iterator RulesBegin() const { return mRules.begin(); }
  const_rule_iterator RulesEnd() const { return mRules.end(); }
  rule_iterator RulesBegin() { return mRules.begin(); }
  rule_iterator RulesEnd() { return mRules.end(); }
  void AddRule(const Rule& rule);
  // Inserts before the position; answers the position of the new rule.
  rule_iterator InsertRule(const_rule_iterator position, const Rule& rule);
  // Answers the position of the rule that followed the removed one.
  rule_iterator RemoveRule(const_rule_iterator position);
  template <class Iterator> void AssignRules(Iterator first, Iterator last)
  {
    mRules.assign(first, last);
    TicketChanged();
  }
  void ClearRules() { mRules.clear(); }

  // The rules text archive: the rule list alone, as a text archive.
  void SerializeRules(std::string& text) const;
  // Replaces the rule list only when the whole archive was read; false (and the list as it
  // was) when the text is no readable archive. Never calls the change callback.
  bool DeserializeRules(const std::string& text);

  // Parameters and rules; the name and the callback take no part.
  bool operator==(const RuleSheet& other) const;
  bool operator!=(const RuleSheet& other) const { return !(*this == other); }

  // The file-format version the sheet needs: 100, or 101 when it uses a later feature.
  uint32_t GetVersionNumber() const;

private:
  template <class T> void Change(T& field, T value)
  {
    if (field == value)
      return;
    field = value;
    TicketChanged();
  }

  boost::function<void()> mChanged;
  Uni16String mName;
  RuleList mRules;

  int32_t mTrappingMode = 0;
  double mTrapDistance = 0.2;
  double mMinimumInkDifference = 0.1;
  ImageTrapDirection mImageTrapDirection = ImageTrapDirection::Automatic;
  ReverseTrapDirection mReverseTrapDirection = ReverseTrapDirection::IntoLightest;
  double mOpacity = 1.0;
  ImageTrapType mImageTrapType = ImageTrapType::Original;
  Truncation mTruncation = Truncation::OnCenter;
  Caps mCaps = Caps::Tangential;
  Corners mCorners = Corners::Rounded;
  double mMiterLimit = 4.0;
  ColorPairHandling mColorPairHandling = ColorPairHandling::Different;
  double mSmallObjectSize = 1.0;
  bool mIgnoreTrapLayers = false;
  bool mIgnoreBitmaps = false;
  bool mCloseSmallGaps = false;
  double mSmallGapSize = 0.01;
  bool mHasBlackDistance = false;
  double mBlackDistance = 0.2;
  bool mHasSpotDistance = false;
  double mSpotDistance = 0.2;
  bool mHasImageDistance = false;
  double mImageDistance = 0.2;
  bool mHasPullbackDistance = false;
  double mPullbackDistance = 0.2;
  bool mDontTrapImageToImage = false;
  PullbackMode mPullbackMode = PullbackMode::Allow;
  bool mAlsoPullbackLightInks = false;
  bool mDontPullbackVariable = true;
  bool mHasBlackTruncation = false;
  Truncation mBlackTruncation = Truncation::OnCenter;
  NonCompetingMode mNonCompetingMode = NonCompetingMode::Rules;
  InkSequenceMode mTrapInksToInkSequence = InkSequenceMode::OpaqueOnly;
};

} // namespace RuleSheets

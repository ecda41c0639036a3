#pragma once
// The options of the staggered-cut activity: how its cut lines are made. The activity declares
// its parameters over the public fields, which the framework and the pane write directly; the
// setters are for code that wants the change signal to follow them.
#include <boost/signals2/connection.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace PagoraLib {

class StaggeredOptions {
public:
  // Flags 0 except round corners and enable all separations; repeat length 0; gap and nick
  // size 0.5 mm, round radius 3 mm, blank-under-path size 0.25 mm (each rounded), stroke width
  // 1/50 mm (truncated); 64 zero separation switches.
  StaggeredOptions();
  // A copy has its own (empty) change signal.
  StaggeredOptions(const StaggeredOptions& other);
  // Copies every field and the separation switches, not the slots, and then fires the change
  // signal once, whether anything changed or not. Nothing at all on self-assignment.
  StaggeredOptions& operator=(const StaggeredOptions& other);
  virtual ~StaggeredOptions();

  bool GetCustomRepeatLength() const { return customRepeatLength != 0; }
  bool GetGapAtSeam() const { return gapAtSeam != 0; }
  bool GetTruncateOnCenter() const { return truncateOnCenter != 0; }
  bool GetRoundCorners() const { return roundCorners != 0; }
  bool GetEnableAllSeparations() const { return enableAllSeparations != 0; }
  bool GetAddNicks() const { return addNicks != 0; }
  bool GetCutToEdge() const { return cutToEdge != 0; }
  bool GetCutToGuides() const { return cutToGuides != 0; }
  bool GetBlankArea() const { return blankArea != 0; }
  bool GetBlankUnderPath() const { return blankUnderPath != 0; }

  double GetRepeatLength() const { return repeatLength; }
  double GetGapSize() const { return gapSize; }
  double GetRoundRadius() const { return roundRadius; }
  double GetNickSize() const { return nickSize; }
  double GetBlankUnderPathSize() const { return blankUnderPathSize; }
  double GetStrokeWidth() const { return strokeWidth; }

  // Each fires the change signal once when the stored flag changes.
  void SetCustomRepeatLength(bool on) { SetFlag(customRepeatLength, on); }
  void SetGapAtSeam(bool on) { SetFlag(gapAtSeam, on); }
  void SetTruncateOnCenter(bool on) { SetFlag(truncateOnCenter, on); }
  void SetRoundCorners(bool on) { SetFlag(roundCorners, on); }
  void SetAddNicks(bool on) { SetFlag(addNicks, on); }
  void SetCutToEdge(bool on) { SetFlag(cutToEdge, on); }
  void SetCutToGuides(bool on) { SetFlag(cutToGuides, on); }
  void SetBlankArea(bool on) { SetFlag(blankArea, on); }
  void SetBlankUnderPath(bool on) { SetFlag(blankUnderPath, on); }

  // The distance is rounded to whole internal units; the signal fires once when that changes
  // the stored value.
  void SetRepeatLength(const double& value) { SetDistance(repeatLength, value); }
  void SetGapSize(const double& value) { SetDistance(gapSize, value); }
  void SetRoundRadius(const double& value) { SetDistance(roundRadius, value); }
  void SetNickSize(const double& value) { SetDistance(nickSize, value); }
  void SetBlankUnderPathSize(const double& value) { SetDistance(blankUnderPathSize, value); }
  void SetStrokeWidth(const double& value) { SetDistance(strokeWidth, value); }

  boost::signals2::connection ConnectChangeSignal(std::function<void()> slot);

  // Flags hold 0 or 1; distances are in internal units.
  int32_t customRepeatLength = 0;
  int32_t repeatLength = 0;
  int32_t gapAtSeam = 0;
  int32_t gapSize;
  int32_t truncateOnCenter = 0;
  int32_t roundCorners = 1;
  int32_t roundRadius;
  int32_t enableAllSeparations = 1;
  std::vector<uint8_t> separationSwitches;
  int32_t addNicks = 0;
  int32_t nickSize;
  int32_t cutToEdge = 0;
  int32_t cutToGuides = 0;
  int32_t blankArea = 0;
  int32_t blankUnderPath = 0;
  int32_t blankUnderPathSize;
  int32_t strokeWidth;

private:
  struct ChangeSignal;

  void SetFlag(int32_t& flag, bool on);
  void SetDistance(int32_t& distance, double value);
  void NotifyChanged();

  std::unique_ptr<ChangeSignal> mChangeSignal;  // made when the first slot connects
};

} // namespace PagoraLib

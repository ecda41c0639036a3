#pragma once
// A checkpoint for reading and writing large value trees (ParameterXML.h): while an object of
// this class lives, every few thousand nodes read from or written to XML on its thread call the
// checkpoint, which may throw to abandon the work (the parameters are then left part read,
// the element part written).
#include <functional>

namespace StepKernel {

class ValueTreeCheckpoint {
public:
  explicit ValueTreeCheckpoint(const std::function<void()>* checkpoint);
  ~ValueTreeCheckpoint();
  ValueTreeCheckpoint(const ValueTreeCheckpoint&) = delete;
  ValueTreeCheckpoint& operator=(const ValueTreeCheckpoint&) = delete;

  // One node read or written.
  static void Step();
  // A piece of work as long as thousands of nodes (a list item's model built): the checkpoint
  // is called at once.
  static void Now();

private:
  const std::function<void()>* mOuter;
};

} // namespace StepKernel

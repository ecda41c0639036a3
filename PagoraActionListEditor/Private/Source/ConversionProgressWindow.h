#pragma once
// The progress of a conversion of action lists: how many of the lists found are done, the list
// being converted, a bar, and Cancel (Escape), which stops the conversion after the current
// list. Application-modal: showing it runs its loop until it closes.
#include "VelUI/Controls/VelUIYesNoWindow.h"

#include <cstddef>
#include <memory>

namespace VelSys {
class FileSpec;
}
namespace VelUI {
class VelUIPaneProgressBar;
class VelUIPaneStaticText;
} // namespace VelUI

class ConversionProgressWindow : public VelUI::VelUIYesNoWindow {
public:
  // What its owner reads of it, also after the window has gone.
  struct State {
    bool closed = false;   // by Cancel, by the window's close button or by Finish
    bool finished = false; // by Finish
  };

  explicit ConversionProgressWindow(std::size_t found);
  ~ConversionProgressWindow() override;

  // `done` lists are done; `current` is converted next (null: none).
  void SetProgress(std::size_t done, const VelSys::FileSpec* current);
  // Closes the window: the conversion has ended.
  void Finish();
  std::shared_ptr<const State> GetState() const { return mState; }

protected:
  bool DoCloseSelf() override;

private:
  std::size_t mFound;
  std::shared_ptr<State> mState = std::make_shared<State>();
  VelUI::VelUIPaneStaticText* mStatus = nullptr;  // child pane
  VelUI::VelUIPaneProgressBar* mBar = nullptr;    // child pane
  VelUI::VelUIPaneStaticText* mCurrent = nullptr; // child pane
};

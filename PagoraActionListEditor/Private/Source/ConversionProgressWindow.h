#pragma once
// The progress of a conversion of action lists: how many of the lists found are done, the list
// being converted, a bar, and Cancel (Escape, the close box), which stops the conversion: no
// further list is touched. Application-modal: showing it runs its loop until it closes.
#include "VelUI/Controls/VelUIYesNoWindow.h"

#include <cstddef>
#include <functional>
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
  // Stops the conversion when the operator cancels; answers whether it has stopped already, so
  // that the window closes at once. Otherwise the window says that it stops and waits for Finish.
  using Stop = std::function<bool()>;

  explicit ConversionProgressWindow(std::size_t found);
  ~ConversionProgressWindow() override;

  void SetStop(Stop stop) { mStop = std::move(stop); }
  // `done` lists are done; `current` is being converted (null: none), `part` of it so far (0 to 1).
  void SetProgress(std::size_t done, const VelSys::FileSpec* current, double part = 0.0);
  // Closes the window: the conversion has ended.
  void Finish();
  // The operator has cancelled and the conversion is still stopping: the window says so.
  bool IsStopping() const { return mStopping; }
  // What the window says of the conversion as a whole.
  Uni16String GetStatusText() const;
  std::shared_ptr<const State> GetState() const { return mState; }

protected:
  bool DoCloseSelf() override;

private:
  std::size_t mFound;
  Stop mStop;
  bool mStopping = false;
  Uni16String mCurrentName; // of the list being converted
  std::shared_ptr<State> mState = std::make_shared<State>();
  VelUI::VelUIPaneStaticText* mStatus = nullptr;  // child pane
  VelUI::VelUIPaneProgressBar* mBar = nullptr;    // child pane
  VelUI::VelUIPaneStaticText* mCurrent = nullptr; // child pane
};

#pragma once
// The separations of one trapping pair, edited in place in a modal window: swatch, name, from
// and to range and mix of each separation, with adding and removing. The window edits a copy of
// the pair; its opener takes the copy over only after OK.
#include "Activities/TrappingPairs.h"
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIShownValue.h"

#include <memory>

namespace VelUI {
class VelUIRGBColor;
}

namespace Halix {

class DynamicListPane;

// A swatch colour of CMYK tints in percent times 256.
VelUI::VelUIRGBColor SwatchColor(const TrappingPairs::PGCMYKColor& color);

class TrapSeparationModel : public VelUI::VelUIModel {
public:
  TrapSeparationModel(TrappingPairs::TrappingPair* pair, unsigned long index) : mPair(pair), mIndex(index) {}

  VelUI::VelUIRGBColor GetColor() const;
  int GetCMYKColor(TrappingPairs::PGCMYKColor& color) const;
  void SetCMYKColor(int c, int m, int y, int k);
  Uni16String GetFrom() const;
  Uni16String GetTo() const;
  Uni16String GetMix() const;
  void SetFrom(const Uni16String& text);
  void SetTo(const Uni16String& text);
  void SetMix(const Uni16String& text);
  TrappingPairs::TrappingPair& GetPair() const { return *mPair; }
  unsigned long GetIndex() const { return mIndex; }

  class NameConvertor;
  class FromConvertor;
  class ToConvertor;
  class MixConvertor;

private:
  Uni16String GetRange(bool to) const;
  void SetRange(bool to, const Uni16String& text);

  TrappingPairs::TrappingPair* mPair; // the window's copy
  unsigned long mIndex;
  // A range or mix typed as its cell showed it before anything was typed into it keeps that
  // value: the cells show hundredths of a percent, the tints count 256ths.
  VelUI::VelUIShownValue mShownFrom;
  VelUI::VelUIShownValue mShownTo;
  VelUI::VelUIShownValue mShownMix;
};

class TrappingSeparationsWindow : public VelUI::VelUIYesNoWindow {
public:
  explicit TrappingSeparationsWindow(const TrappingPairs::TrappingPair& pair);
  ~TrappingSeparationsWindow() override;

  // Shows the window for the application and returns when it closed (the yes/no window's own
  // application-modal loop runs it).
  void OpenModal();
  void Synchronize();
  const TrappingPairs::TrappingPair& GetPair() const { return mPair; }
  DynamicListPane* GetListPane() const { return mListPane; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  TrappingPairs::TrappingPair mPair;
  std::unique_ptr<VelUI::VelUIDefaultListModel> mRows;
  DynamicListPane* mListPane = nullptr;
};

} // namespace Halix

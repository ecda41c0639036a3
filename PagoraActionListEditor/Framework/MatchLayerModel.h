#pragma once
// One row of a layer match list: a layer name and whether layers of that name match.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIModel.h"

namespace PagoraProcessor {

class MatchLayerModel : public VelUI::VelUIModel {
public:
  MatchLayerModel(const Uni16String& name, bool matching) : mName(name), mMatching(matching) {}

  const Uni16String& GetString() const { return mName; }
  void SetString(const Uni16String& name)
  {
    mName = name;
    NotifyModelChanged();
  }
  bool IsMatching() const { return mMatching; }
  void SetMatching(bool on)
  {
    mMatching = on;
    NotifyModelChanged();
  }

private:
  Uni16String mName;
  bool mMatching;
};

} // namespace PagoraProcessor

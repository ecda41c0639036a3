#pragma once
// Toolkit models over values of the activity framework, which lies below the toolkit: each
// reads and writes the value it is given (not owned) and passes its 'modc' on.
#include "StepKernel/Properties.h"
#include "VelSys/Broadcaster.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringModel.h"

// A boolean property as 0 or 1.
class BooleanPropertyIntModel : public VelUI::VelUIIntModel, public VelSys::Listener {
public:
  explicit BooleanPropertyIntModel(StepKernel::BooleanProperty& property);
  ~BooleanPropertyIntModel() override;
  int GetValue() const override { return mProperty.GetValue() ? 1 : 0; }
  void SetValue(int value) override { mProperty.SetValue(value != 0); }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  StepKernel::BooleanProperty& mProperty;
};

// The 16-bit text of a string data entry.
class StringDataEntryModel : public VelUI::VelUIStringModel, public VelSys::Listener {
public:
  explicit StringDataEntryModel(StepKernel::StringDataEntry& entry);
  ~StringDataEntryModel() override;
  Uni16String GetString() const override { return mEntry.GetString(); }
  void SetString(const Uni16String& text) override { mEntry.SetString(text); }
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  StepKernel::StringDataEntry& mEntry;
};

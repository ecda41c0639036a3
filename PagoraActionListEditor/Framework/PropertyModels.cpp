#include "Framework/PropertyModels.h"

BooleanPropertyIntModel::BooleanPropertyIntModel(StepKernel::BooleanProperty& property) : mProperty(property)
{
  mProperty.AddListener(this);
}

BooleanPropertyIntModel::~BooleanPropertyIntModel() { StopListening(); }

bool BooleanPropertyIntModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                  VelSys::BroadcastParameter*)
{
  if (sender == &mProperty && message == VelUI::kModelChangedMessage)
    NotifyModelChanged();
  return false;
}

StringDataEntryModel::StringDataEntryModel(StepKernel::StringDataEntry& entry) : mEntry(entry)
{
  mEntry.AddListener(this);
}

StringDataEntryModel::~StringDataEntryModel() { StopListening(); }

bool StringDataEntryModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                               VelSys::BroadcastParameter*)
{
  if (sender == &mEntry && message == VelUI::kModelChangedMessage)
    NotifyModelChanged();
  return false;
}

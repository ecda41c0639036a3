#include "VelUI/Models/VelUIModel.h"

namespace VelUI {

VelUIModel::~VelUIModel()
{
  // Nothing may leave a destructor; a listener that throws on 'modd' breaks the contract.
  try {
    DoSendMessage(kModelDestroyedMessage);
  } catch (...) {
  }
}

void VelUIModel::NotifyModelChanged()
{
  NotifyModelChangedSelf();
  DoSendMessage(kModelChangedMessage);
}

void VelUIModel::NotifyModelChangedSelf() {}

} // namespace VelUI

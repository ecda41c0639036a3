/*
 * Binds an edit field to a text data entry through a small adapter model. Reads and writes go
 * straight to the entry, and a change message from the entry becomes a model notification, so the
 * field also follows changes made elsewhere.
 */
#include "PanelKitLib/StringEditEntry.h"
#include "StepKernel/Properties.h"
#include "VelSys/Broadcaster.h"

namespace Halix {

// Presents the data entry as a toolkit string model and passes its 'modc' on.
class StringEditEntry::EntryModel : public VelUI::VelUIStringModel, public VelSys::Listener {
public:
  explicit EntryModel(StepKernel::StringDataEntry& entry) : mEntry(entry) { mEntry.AddListener(this); }

  Uni16String GetString() const override { return mEntry.GetString(); }
  void SetString(const Uni16String& text) override { mEntry.SetString(text); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter*) override
  {
    if (sender == &mEntry && message == StepKernel::kModelChangedMessage)
      NotifyModelChanged();
    return true;
  }

private:
  StepKernel::StringDataEntry& mEntry;
};

StringEditEntry::StringEditEntry(VelUI::VelUIPane* parent, StepKernel::StringDataEntry& entry,
                                 ParameterLinkModel* link, Mode mode)
    : PaneEditEntry(parent, link, mode), mEntry(entry), mModel(std::make_unique<EntryModel>(entry))
{
  SetModel(mModel.get());
}

// Members are destroyed before the base class, so the field has to let go of the model here or it
// would keep a pointer to a freed one.
StringEditEntry::~StringEditEntry() { SetModel(nullptr); }

} // namespace Halix

#pragma once
// The sub-panes of the linked-data merge and update steps: how the data table is laid out
// (and, for the update step, which record to use), and the colour book and ink book.
#include "Framework/PropertyModels.h"
#include "StepKernel/Properties.h"
#include "VelUI/Core/VelUIPaneContaining.h"

#include <memory>

class HalixCheckBox;
class HalixPopup;
class HalixRemoteEditPath;
namespace Halix {
struct ParameterLinkModel;
class IntegerEditEntry;
} // namespace Halix
namespace PagoraProcessor {
class ProcessorActivity;
class VelLinkParameters;
} // namespace PagoraProcessor

class VelLinkParametersPane : public VelUI::VelUIPaneContaining {
public:
  // Texts come from the localisation setup the owning activity pane has pushed on the window.
  VelLinkParametersPane(VelUI::VelUIPane* parent, PagoraProcessor::VelLinkParameters& parameters,
                        PagoraProcessor::ProcessorActivity& activity, bool recordNumber);
  ~VelLinkParametersPane() override;

  // The enabling rule: the layout popups only while the layout is not found automatically.
  void SetupParameters();
  void UpdateAutoParse() { SetupParameters(); }
  // Stores the shown record number minus one as the selected record.
  void CommitChanges();
  // A new link {activity, key, 0}, owned by the caller.
  Halix::ParameterLinkModel* GetLink(int key) const;

  HalixCheckBox* GetAutomaticLayoutBox() const { return mAutomaticLayout; }
  HalixPopup* GetDelimiterPopup() const { return mDelimiter; }
  HalixPopup* GetColumnNamesPopup() const { return mColumnNames; }
  HalixPopup* GetRowNamesPopup() const { return mRowNames; }
  HalixPopup* GetDirectionPopup() const { return mDirection; }
  HalixPopup* GetScaleTextPopup() const { return mScaleText; }
  Halix::IntegerEditEntry* GetRecordEntry() const { return mRecordEntry; }
  StepKernel::IntegerProperty& GetShownRecord() { return mRecordNumber; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  PagoraProcessor::VelLinkParameters& mParameters;
  PagoraProcessor::ProcessorActivity& mActivity;
  StepKernel::IntegerProperty mRecordNumber;
  // The popups of the three boolean properties see them as 0 or 1 through these.
  std::unique_ptr<BooleanPropertyIntModel> mColumnNamesModel;
  std::unique_ptr<BooleanPropertyIntModel> mRowNamesModel;
  std::unique_ptr<BooleanPropertyIntModel> mDirectionModel;
  HalixCheckBox* mAutomaticLayout = nullptr;
  HalixPopup* mDelimiter = nullptr;
  HalixPopup* mColumnNames = nullptr;
  HalixPopup* mRowNames = nullptr;
  HalixPopup* mDirection = nullptr;
  HalixPopup* mScaleText = nullptr;
  Halix::IntegerEditEntry* mRecordEntry = nullptr;
};

class VelLinkResourcesPane : public VelUI::VelUIPaneContaining {
public:
  VelLinkResourcesPane(VelUI::VelUIPane* parent, PagoraProcessor::VelLinkParameters& parameters,
                       PagoraProcessor::ProcessorActivity& activity);
  Halix::ParameterLinkModel* GetLink(int key) const;

  HalixRemoteEditPath* GetColorBookPath() const { return mColorBook; }
  HalixRemoteEditPath* GetInkBookPath() const { return mInkBook; }

private:
  PagoraProcessor::ProcessorActivity& mActivity;
  HalixRemoteEditPath* mColorBook = nullptr;
  HalixRemoteEditPath* mInkBook = nullptr;
};

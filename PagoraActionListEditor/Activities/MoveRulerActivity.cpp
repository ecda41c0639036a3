#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/GeometrySettings.h"
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FourCharCode.h"

#include <cstdint>
#include <string>

namespace PagoraProcessor {

class MoveRulerActivity : public ProcessorActivity {
public:
  // Where the ruler origin goes. Stored as one integer: 24023 for the current ruler position,
  // else the code of the box position (24014 top left .. 24022 bottom right).
  class RulerPosition : public StepKernel::BasicActionPreference {
  public:
    static constexpr int32_t kRelativeToCurrent = 24023;
    static constexpr int32_t kRelativeToBox = 24025;
    static constexpr int32_t kTopLeft = 24014;
    static constexpr int32_t kBottomRight = 24022;

    void SaveToPWSDatum(PWSDatum& datum) const override
    {
      const bool current = mReference == kRelativeToCurrent || mPositionCode == 0;
      datum = PWSDatum(static_cast<int>(current ? kRelativeToCurrent : mPositionCode));
    }

    void ReadFromPWSDatum(const PWSDatum& datum) override
    {
      if (datum.GetDataType() == PWSDatum::kInteger)
        SetFromStoredNumber(datum.GetInteger());
      else
        mReference = kRelativeToBox;  // the position code stays as it was
    }

    bool ReadFromXml(const Xml::Element& element) override
    {
      BasicActionPreference::ReadFromXml(element);
      const std::string text = StepKernel::GetStoredValueText(element);
      int32_t number = 0;
      // A text that is no number at all leaves what the value tree gave.
      if (VelGen::strtointmsg(text.c_str(), &number, 0) == 0 || StepKernel::StoredTextToInt32(text, number))
        SetFromStoredNumber(number);
      return true;
    }

    int32_t mReference = kRelativeToCurrent;
    int32_t mPositionCode = 0;

  private:
    void SetFromStoredNumber(int32_t number)
    {
      if (number == kRelativeToCurrent) {
        mReference = kRelativeToCurrent;
        mPositionCode = 0;
      } else {
        mReference = kRelativeToBox;
        mPositionCode = number;
      }
    }
  };

  MoveRulerActivity() : ProcessorActivity(VelSys::FourCC("MvRu"), "MoveRuler", 0)
  {
    auto& parameters = GetParameters();
    parameters.push_back(new ActivityParameter(18, VelSys::FourCC("RuMP"), &mPosition, "MoveToPosition"));
    parameters.push_back(new ActivityParameter(4096, VelSys::FourCC("RuDv"), &mVerticalOffset, "VerticalOffset"));
    parameters.push_back(new ActivityParameter(4096, VelSys::FourCC("RuDh"), &mHorizontalOffset, "HorizontalOffset"));
    parameters.push_back(new ActivityParameter(9, VelSys::FourCC("RuBo"), &mBox, "Box"));
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp*) override
  {
    mPosition.mReference = RulerPosition::kRelativeToCurrent;
    mPosition.mPositionCode = 0;
    mVerticalOffset = 0;
    mHorizontalOffset = 0;
    mBox.SetSelection(0);
  }

private:
  int32_t mVerticalOffset = 0;
  int32_t mHorizontalOffset = 0;
  RulerPosition mPosition;
  VelGen::PopupDataModel mBox{0, kPageBoxValues, kPageBoxDescriptions};
};

} // namespace PagoraProcessor

void MoveRulerActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::MoveRulerActivity>();
}

#pragma once
// The marks an output or marks step adds around a page: crop, registration and cut marks, the
// information texts beside them and how they are set, a marks file, the page box and the
// output the marks are made for.
#include "StepKernel/ActivityParameterList.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class MarksSettings {
public:
  // Job name, date and time, separations and registration marks on; box "Current"; for PDF.
  MarksSettings();
  MarksSettings(const MarksSettings&) = default;
  MarksSettings& operator=(const MarksSettings&) = default;
  virtual ~MarksSettings();

  // As the constructor, but crop marks on and the box "CropBox".
  virtual void SetupDefaults();

  // The margin the marks need around the page, in internal units: 3/8 inch, or 0 when the
  // marks are only texts set inside the borders without a marks file.
  int getMargin() const;

  int32_t MarksJobName = 1;
  int32_t MarksJobVersion = 0;
  int32_t MarksDateTime = 1;
  int32_t MarksSeparations = 1;
  int32_t MarksDistortion = 0;
  int32_t MarksDotgain = 0;
  int32_t MarksColorProfileName = 0;
  int32_t MarksVectorizeText = 0;
  int32_t MarksUseTextSettings = 0;
  int32_t MarksSetInsideBorders = 0;
  int32_t MarksCrop = 0;
  int32_t MarksRegistration = 1;
  int32_t MarksCentered = 0;
  int32_t MarksFile = 0;
  int32_t MarksCut = 0;
  VelGen::PopupDataModel MarksUseBox;
  int32_t MarksAdjustCropBox = 0;
  int32_t MarksAdjustMediaBox = 0;
  VelGen::PopupDataModel MarksOutputType;
};

class RegmarksSettings : public MarksSettings {
public:
  RegmarksSettings();
  RegmarksSettings(const RegmarksSettings&) = default;
  RegmarksSettings& operator=(const RegmarksSettings&) = default;
  ~RegmarksSettings() override;

  // The 24 records, in their stored order (not the order of the members).
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // The marks defaults, then font "Helvetica", text size 6 points, unit mm, no marks file and
  // no text.
  void SetupDefaults() override;

  // Makes the marks unit the current distance unit (mm for any value but cm and inch).
  void SetupUnit() const;

  StepKernel::FileProperty MarksFileName;
  VelGen::PopupDataModel MarksUnit;
  int32_t MarksTextSize = 0;           // internal units
  StepKernel::StringProperty MarksTextFont;  // platform 8-bit text
  StepKernel::StringProperty MarksText;      // a name template, platform 8-bit text
};

} // namespace PagoraProcessor

#pragma once
// The object-selection criteria that the selector activity stores: a plain record of flags,
// numbers and four choices. Members that no parameter stores are left out.
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class SelectorOptions {
public:
  // Every flag 0; placed picture 1, image colour space 1, blend mode kind 99; text size and
  // stroke width parsed from "12" and "1" in the current units; CAD line type 1024, name match
  // mode 0, the page-box mode and the page box at their first item.
  SelectorOptions();

  int32_t SelectAtAll = 0;
  int32_t SelectText = 0;
  int32_t SelectStrokes = 0;
  int32_t SelectCADLines = 0;
  VelGen::PopupDataModel CADLineType;
  int32_t SelectTraps = 0;
  int32_t SelectBarcodes = 0;
  int32_t SelectSlices = 0;
  int32_t SelectOpenPaths = 0;
  int32_t SelectOverprint = 0;
  int32_t SelectLinks = 0;
  int32_t SelectLinksByName = 0;
  int32_t SelectFlatPaint = 0;
  int32_t SelectLinearGradations = 0;
  int32_t SelectCircularGradations = 0;
  int32_t SelectMultistepGradations = 0;
  int32_t SelectPatterns = 0;
  int32_t SelectPictures = 0;
  int32_t SelectMappedPictures = 0;
  int32_t TextSize = 0;     // text-size units
  int32_t StrokeWidth = 0;  // internal distance units
  int32_t SelectFonts = 0;
  int32_t SelectByName = 0;
  int32_t SelectScreens = 0;
  int32_t SelectBlends = 0;
  int32_t SelectPlaced = 0;
  int32_t PlacedPicture = 1;
  int32_t SelectImages = 0;
  int32_t ImageColorSpace = 1;
  int32_t TextMode = 0;
  int32_t StrokesMode = 0;
  int32_t SelectByBlendMode = 0;
  int32_t BlendModeKind = 99;
  int32_t SelectByOpacity = 0;
  int32_t OpacityMode = 0;
  int32_t OpacityValue = 0;  // 1/256 percent
  int32_t SelectSoftMasks = 0;
  int32_t SelectTransparentObjects = 0;
  int32_t SelectTransparentGroups = 0;
  int32_t SelectRegistrationColor = 0;
  int32_t SelectRegistrationColorCandidates = 0;
  int32_t MatchPaint = 0;
  int32_t SelectVectorizedText = 0;
  int32_t UsePageBox = 0;
  VelGen::PopupDataModel InOrOutside;
  VelGen::PopupDataModel PageBox;
  int32_t SelectLayers = 0;
  int32_t SelectInCurrentSelection = 0;
  int32_t SelectThinPartFixes = 0;
  VelGen::PopupDataModel NameMatchMode;
};

// The item values of the record's choices, for those that set them.
constexpr int32_t kAllCADLines = 1024;

} // namespace PagoraProcessor

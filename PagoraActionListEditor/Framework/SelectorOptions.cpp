#include "Framework/SelectorOptions.h"

#include "VelGenLib/Units.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// 0 ("Annotation") is a line kind like the others.
const int32_t sCADLineTable[] = {1024, 1,   2,   3,  4,  98, 9,  8,  16, 223, 224, 10, 11, 212, 213, 85, 0,
                                 211,  20,  14,  19, 6,  5,  15, 7,  13, 40,  41,  43, 44, 45,  46,  99, 200};
const char* const sCADLineTableDescriptions[] = {"All CAD Lines",
                                                 "Cut Line",
                                                 "Crease Line",
                                                 "Perforation",
                                                 "Partial Cut",
                                                 "Border",
                                                 "Reverse Partial Cut",
                                                 "Reverse Crease",
                                                 "Half Crease",
                                                 "Second Height Crease",
                                                 "Matrix Crease",
                                                 "Print Registration",
                                                 "Bleed",
                                                 "Inside Bleed",
                                                 "Inside Coating",
                                                 "Varnish",
                                                 "Annotation",
                                                 "Glue",
                                                 "Dimensions And Text",
                                                 "Print Image",
                                                 "Side Bevel",
                                                 "Perforation In Channel",
                                                 "Cut And Crease",
                                                 "Partial Cut And Crease",
                                                 "Glue Assist",
                                                 "Special Rule",
                                                 "Matrix Rillma Design",
                                                 "Zipper",
                                                 "Draw but don't burn",
                                                 "Burn but don't rule",
                                                 "Safety Edge",
                                                 "Dimensions",
                                                 "Punch Lines",
                                                 "Soft Fold",
                                                 nullptr};

const int32_t sPageBoxModeTable[] = {static_cast<int32_t>(FourCC("SIns")), static_cast<int32_t>(FourCC("Sout"))};
const char* const sPageBoxModeDescriptions[] = {"Inside", "Outside", nullptr};

// The trim box is 4 and the art box 3, though they stand in the opposite order.
const int32_t sBoxTable[] = {0, 1, 2, 4, 3};
const char* const sBoxTableDescriptions[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox", nullptr};

const int32_t sNameModeTable[] = {0, 1};
const char* const sNameModeDescriptions[] = {"Is", "Contains", nullptr};

} // namespace

SelectorOptions::SelectorOptions()
  : CADLineType(0, sCADLineTable, sCADLineTableDescriptions),
    InOrOutside(0, sPageBoxModeTable, sPageBoxModeDescriptions), PageBox(0, sBoxTable, sBoxTableDescriptions),
    NameMatchMode(0, sNameModeTable, sNameModeDescriptions)
{
  NameMatchMode.SetSelection(0);
  CADLineType.SetSelection(kAllCADLines);
  VelGen::strtotex("12", &TextSize);
  VelGen::strtodis("1", &StrokeWidth);
}

} // namespace PagoraProcessor

/*
 * Checks the stored parameters of the geometry steps against one table of expected rows per step
 * kind. Kinds() builds that table on first use, joining a kind's own rows with shared groups for
 * opening documents and for station numbers. The first test compares a new step with its rows in
 * declaration order. The second uses the same rows only for their keys: it changes the values of a
 * step, stores it, reads it into another new step and compares the two stored texts. A parameter
 * added, moved or given another default in a step therefore needs the same change in the table.
 */
#include "GeometryActivityTestSupport.h"

#include "StepKernel/PWSDatum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GeometryTest::Code;
using GeometryTest::NewStep;
using Parameter = GeometryTest::ParameterRow;

// One step kind and the rows its new step must declare. The order of the rows is part of the
// expectation, because they are compared with the step's parameters index by index.
struct Kind {
  // Four-character code from which NewStep() creates the step; it also labels failures through
  // SCOPED_TRACE. The table gives it string literals, so the bare pointer stays valid for the
  // whole run.
  const char* id;
  // The complete list, not a selection: ExpectDeclaredParameters() compares the sizes first and
  // stops for this kind when they differ. A value of "*" skips only the comparison of the default;
  // key, type and name are still checked.
  std::vector<Parameter> parameters;
};

// Shared by the kinds that can run on all objects or on the selection. Its place differs from kind
// to kind, for example first in "Unit" but fourth of six in "BorT", so it is inserted by hand
// rather than appended.
const Parameter kApplyOnAll{"AAll", 14, "OnAllObjects", "1"};

// The document-open records that the step-and-repeat activities append.
const std::vector<Parameter> kOpenSettings = {
  {"PicF", 18, "PictureRootFolders", "*"},
  {"MapP", 14, "MapPictures", "1"},
  {"IScE", 14, "IgnoreScreeningErrors", "0"},
  {"LXLA", 14, "Load Extra Layer Attributes", "0"},
  {"SMBC", 14, "Make Image Names SMB Compatible", "0"},
  {"UArL", 14, "UpdateVelLink on Open", "1"},
  {"Pmap", 18, "FolderMapping", "*"},
  {"PFDl", 14, "FontFolderDelayedLoad", "1"},
  {"Affn", 18, "FontFolders", "*"},
  {"PFFe", 9, "FontFolderTTEncoding", "0"},
  {"Pcpu", 14, "EnableColorManagement", "0"},
  {"Pcmg", 18, "PagoraColorSettingsFile", ""},
  {"CsdW", 14, "StopOnDifferentWorkingSpaceProfiles", "0"},
  {"VxOn", 14, "UseVexoInkBooks", "0"},
  {"VxIB", 18, "PreferredVexoInkBook", "designer"},
  {"RCAD", 14, "RefreshCADLink", "0"},
};

// Puts the appended rows behind the kind's own and keeps both orders. For "SRTb", 6 own rows and
// the 16 rows of kOpenSettings give 22. Calls can be nested, as "StNu" does to add two groups to
// the station-number rows.
std::vector<Parameter> Join(std::vector<Parameter> own, const std::vector<Parameter>& appended)
{
  // The first argument is taken by value, so the insertion works on a copy and a shared table
  // passed as that argument, such as kStationNumbers, stays as it was.
  own.insert(own.end(), appended.begin(), appended.end());
  return own;
}

// The station-number group, in the station-number activity's order.
const std::vector<Parameter> kStationNumbers = {
  {"Nsta", 9, "StationNumberStart", "0"},
  {"Ndir", 9, "StationNumberDirection", "0"},
  {"Nsna", 14, "Snake", "0"},
  {"Nzig", 14, "ZigZag", "1"},
  {"Nnu0", 14, "StationNumberAsNumber", "1"},
  {"Nnu1", 14, "StationNumberAsText", "0"},
  {"NnuT", 18, "StationNumberTextString", ""},
  {"Nver", 4096, "StationNumberVerticalOffset", "0"},
  {"Nhor", 4096, "StationNumberHorizontalOffset", "0"},
  {"Nori", 9, "StationNumberOffsetOrigin", "18"},
  {"Nnum", 18, "FirstStationNumber", "1"},
  {"NStS", 14, "GetStationNumberFromSingleFile", "0"},
};

// Millimetre defaults at VelDB::getppi() = 72000 units per inch.
const std::vector<Kind>& Kinds()
{
  // Built at the first call, when the shared row constants above are already initialised. Lengths
  // are whole units, but not all rounded alike: 1 mm is 72000 / 25.4 = 2834.6 and stands as 2834,
  // while 3 mm is 8503.9 and stands as 8504. Copy the default the step really stores instead of
  // recomputing it. The "SRNs" rows pick kStationNumbers by index, 0 to 11, with own rows in
  // between, so a row inserted into that group shifts the indices used there.
  static const std::vector<Kind> kinds = {
    {"Clip", {kApplyOnAll}},
    {"Join", {kApplyOnAll}},
    {"MCom", {kApplyOnAll}},
    {"Opti", {kApplyOnAll}},
    {"Tvec", {kApplyOnAll}},
    {"Unit", {kApplyOnAll, {"Wher", 9, "Create new objects", "2"}}},
    {"MvRu",
     {{"RuMP", 18, "MoveToPosition", "24023"},
      {"RuDv", 4096, "VerticalOffset", "0"},
      {"RuDh", 4096, "HorizontalOffset", "0"},
      {"RuBo", 9, "Box", "0"}}},
    {"Strk",
     {{"Wdth", 4096, "StrokeWidth", "0"},
      {"LfIn", 4096, "Left/Outside", "0"},
      {"RgOu", 4096, "Right/Inside", "0"},
      {"Caps", 9, "Caps", Code("butt")},
      {"Corn", 9, "Corners", Code("psmi")},
      {"MiLi", 3, "MiterLimit", "1"},
      {"Dash", 14, "Dashed", "0"},
      {"DaOf", 4096, "DashOffset", "0"},
      {"Das1", 4096, "1stDash", "-5"},
      {"Gap1", 4096, "1stGap", "-5"},
      {"Das2", 4096, "2ndDash", "-5"},
      {"Gap2", 4096, "2ndGap", "-5"},
      {"Das3", 4096, "3rdDash", "-5"},
      {"Gap3", 4096, "3rdGap", "-5"},
      {"SpNa", 18, "SeparationName", "Strokes"},
      {"SInk", 18, "InkBook", ""},
      kApplyOnAll,
      {"StCr", 14, "StrokeCropBox", "0"},
      {"StTr", 14, "StrokeTrimBox", "0"},
      {"StBl", 14, "StrokeBleedBox", "0"}}},
    {"Sprd",
     {{"Dist", 4096, "Distance", "47"},
      {"Corn", 9, "Corners", Code("CMit")},
      {"MiLi", 18, "MiterLimit", "4"},
      kApplyOnAll}},
    {"StWd", {{"Wdth", 4096, "StrokeWidth", "2834"}, kApplyOnAll}},
    {"Thin", {{"Tres", 4096, "Threshold", "992"}, {"WhiF", 9, "Which parts to fix", Code("FxAl")}, kApplyOnAll}},
    {"Vect",
     {{"Vppi", 3, "Resolution", "1200"},
      {"Prec", 9, "Precision", "1"},
      {"Redu", 0, "Reduction", "3"},
      {"StrM", 4096, "StraightenMargin", "5"},
      {"Dirt", 4096, "DirtMargin", "20"},
      {"Unit", 9, "Unit", "3"},
      {"Tres", 18, "Threshold", "50"}}},
    {"BorS",
     {{"CuBo", 9, "Box", "0"},
      {"OtBx", 14, "StartFromOtherBox", "0"},
      {"FBox", 9, "FromBox", "4"},
      {"Tidi", 9, "TileDirection", "5"},
      {"Dv  ", 4096, "BorderVertical", "0"},
      {"Dh  ", 4096, "BorderHorizontal", "0"},
      {"TiEv", 4096, "BorderDv", "0"},
      {"TiEh", 4096, "BorderDh", "0"},
      {"Copy", 14, "BorderCopyToAll", "0"}}},
    {"BorF", {{"CuBo", 9, "Box", "99"}, {"BDir", 9, "Direction", Code("Both")}, kApplyOnAll}},
    {"BorT",
     {{"CuBo", 9, "Box", "0"},
      {"Rsca", 18, "RoundScale", "0"},
      {"ScLm", 18, "ScaleLimit", "100000"},
      kApplyOnAll,
      {"Bnot", 14, "FitNotes", "0"},
      {"ScPr", 14, "ScaleProportionally", "1"}}},
    {"BorC", {{"CuBo", 9, "Box", "0"}, kApplyOnAll}},
    {"FitP",
     {{"Box_", 9, "Box", "0"},
      {"Layo", 9, "PrintLayout", Code("Cent")},
      {"RotF", 14, "RotateToFit", "0"},
      {"PapL", 18, "PaperSizeList", "*"}}},
    {"GriW",
     {{"Grev", 14, "ReverseGrid", "0"},
      {"GKep", 14, "KeepOriginal", "0"},
      {"Gexp", 14, "ExtendSourceGrid", "0"},
      {"Gfli", 14, "FlipSourceGrid", "0"},
      {"CTrs", 18, "CTResolution", "300"},
      {"Gfil", 18, "GridFile", ""},
      {"Slev", 14, "SleeveMode", "0"},
      {"Slte", 14, "OutlinesIsText", "1"},
      {"GOvs", 14, "Oversampling", "0"},
      {"Slgr", 14, "GroupIsSelection", "0"},
      {"Slco", 14, "GroupIsCompound", "0"},
      {"FlRe", 2, "FlatteningResolution", "150"},
      {"FlMR", 2, "FlatteningMaxResolution", "2400"},
      {"FlNo", 0, "FlatteningNoise", "1"},
      {"FlUn", 9, "FlatteningUnit", "0"},
      {"FlNr", 14, "FlatteningNoNoiseRange", "0"},
      {"FlNs", 2, "FlatteningNoNoiseStart", "0"},
      {"FlNe", 2, "FlatteningNoNoiseEnd", "0"},
      {"FVCT", 14, "FlatteningVectorizeOpacityChannels", "1"},
      kApplyOnAll}},
    {"Trnf",
     {{"Dv  ", 4098, "VerticalOffset", "0"},
      {"Dh  ", 4098, "HorizontalOffset", "0"},
      {"Scav", 18, "VerticalScale", "1"},
      {"Scah", 18, "HorizontalScale", "1"},
      {"Angl", 18, "RotationAngle", "0"},
      {"Shea", 18, "Shear", "0"},
      {"Copy", 14, "MakeCopy", "0"},
      {"Coun", 18, "Count", "1"},
      {"Tpai", 14, "TransformPaints", "1"},
      {"Tpat", 14, "TransformPaths", "1"},
      {"Tnot", 14, "TransformNotes", "0"},
      {"Tmas", 14, "TransformSoftMasks", "1"},
      {"Tstk", 14, "ScaleStrokes", "1"},
      {"Tcen", 14, "CenterPaint", "0"},
      {"TrBx", 14, "AdjustBoxes", "0"},
      {"URul", 14, "UseRulerAsCenter", "0"},
      kApplyOnAll}},
    {"TrBl",
     {{"Blee", 4096, "Bleed", "5669"},
      {"Clit", 4096, "ClipTop", "0"},
      {"Clib", 4096, "ClipBottom", "0"},
      {"Clil", 4096, "ClipLeft", "0"},
      {"Clir", 4096, "ClipRight", "0"},
      {"NTrS", 14, "TrimFromSingle", "0"},
      {"NBlS", 14, "BleedFromSingle", "0"},
      {"NTrM", 9, "TrimMode", "0"},
      kApplyOnAll}},
    {"STCU",
     {{"CRpL", 14, "Custom Repeat Length", "0"},
      {"RepL", 4096, "Repeat Length", "0"},
      {"GpSm", 14, "Gap At Seam", "0"},
      {"GapS", 4096, "Gap Size", "1417"},
      {"TruC", 14, "Truncate On Center", "0"},
      {"RoCr", 14, "Round Corners", "1"},
      {"RoRd", 4096, "Round Radius", "8504"},
      {"EnAS", 14, "Enable All Separations", "1"},
      {"Anic", 14, "Add Nicks", "0"},
      {"NcSz", 4096, "Nick Size", "1417"},
      {"CuEd", 14, "Cut To Edge", "0"},
      {"CuGu", 14, "Cut on Vertical Guides", "0"},
      {"BlAr", 14, "Blank Area", "0"},
      {"BUnP", 14, "Blank Under Path", "0"},
      {"BUPS", 4096, "Blank Under Path Size", "709"},
      {"Stro", 4096, "Stroke Width", "56"}}},
    {"SRFu",
     Join({{"CylC", 4096, "VerticalSize", "0"},
           {"CylL", 4096, "HorizontalSize", "0"},
           {"BoxU", 9, "UseBox", "4"},
           {"Rfix", 14, "FixStep", "0"},
           {"CuMa", 14, "CutMarks", "0"},
           {"KpBl", 14, "KeepBleeds", "0"},
           {"MarV", 4096, "VerticalMargin", "0"},
           {"MarH", 4096, "HorizontalMargin", "0"},
           {"StOf", 4096, "StaggerOffset", "0"},
           {"StOp", 0, "StaggerOffsetOption", "1"},
           {"CoSt", 14, "ContinuousStagger", "0"},
           {"InPL", 14, "IncludePartialLabels", "0"},
           {"NCPL", 14, "DoNotClipPartialLabels", "0"},
           {"Patt", 9, "Pattern", "0"},
           {"RMod", 0, "RepeatMode", "0"},
           {"GAnv", 0, "GapAfterVerticalCount", "1"},
           {"GAnh", 0, "GapAfterHorizontalCount", "1"},
           {"VGap", 4096, "VerticalGap", "0"},
           {"HGap", 4096, "HorizontalGap", "0"},
           {"NCoV", 0, "VerticalCount", "1"},
           {"NCoH", 0, "HorizontalCount", "1"},
           {"VDis", 3, "VerticalDistortion", "0"},
           {"HDis", 3, "HorizontalDistortion", "0"},
           {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"},
           {"Rang", 9, "Angle", "0"},
           {"AltV", 14, "Alternate Vertically", "0"},
           {"AltH", 14, "Alternate Horizontally", "0"},
           {"Blee", 4096, "Bleed", "0"}},
          kOpenSettings)},
    {"SRGr",
     Join({{"CylC", 4096, "VerticalSize", "0"},
           {"CylL", 4096, "HorizontalSize", "0"},
           {"Rpdv", 4096, "VerticalStep", "0"},
           {"Rpdh", 4096, "HorizontalStep", "0"},
           {"BoxU", 9, "UseBox", "4"},
           {"CuMa", 14, "CutMarks", "0"},
           {"Nsta", 9, "StartCorner", "0"},
           {"Ndir", 0, "Direction", "0"},
           {"Nsna", 14, "Snake", "0"},
           {"KpBl", 14, "KeepBleeds", "0"},
           {"RMat", 14, "FilenamesMustMatch", "0"},
           {"RGAn", 0, "GridAngle", "0"},
           {"NCoV", 0, "VerticalCount", "1"},
           {"NCoH", 0, "HorizontalCount", "1"},
           {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"}},
          kOpenSettings)},
    {"SRNs",
     Join({{"Ncen", 9, "CenterGraphicsOnBox", "4"},
           kStationNumbers[0],
           kStationNumbers[1],
           kStationNumbers[2],
           {"CadF", 18, "CADFile", ""},
           {"NLis", 18, "LayoutPictures", "*"},
           {"Nimp", 14, "ImportCADFile", "0"},
           {"NLay", 18, "LayerName", ""},
           kStationNumbers[3],
           kStationNumbers[4],
           kStationNumbers[5],
           kStationNumbers[6],
           kStationNumbers[7],
           kStationNumbers[8],
           kStationNumbers[9],
           kStationNumbers[10],
           {"Nvso", 14, "Verso", "0"},
           kStationNumbers[11],
           {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"},
           {"Nang", 9, "GraphicsAngle", "0"},
           {"NMat", 14, "FilenamesMustMatch", "1"},
           {"KpLy", 14, "Keep CAD Layers", "0"},
           {"OlCD", 14, "Only CAD Data", "0"},
           {"RCCL", 14, "Reconstruct Common Cutting Lines", "0"},
           {"StOl", 14, "Stations Only", "0"},
           {"Strk", 14, "Autostroke CAD lines in QRD files", "0"}},
          kOpenSettings)},
    {"StNu",
     Join(Join(kStationNumbers, {{"NTsz", 16384, "TextSize", "10000"}, {"NTCo", 9, "TextColor", Code("NRgC")}}),
          {{"PFDl", 14, "FontFolderDelayedLoad", "1"},
           {"Affn", 18, "FontFolders", "*"},
           {"PFFe", 9, "FontFolderTTEncoding", "0"}})},
    {"SRTb",
     Join({{"BoxU", 9, "UseBox", "0"},
           {"Rfix", 14, "FixStep", "0"},
           {"CuMa", 14, "CutMarks", "0"},
           {"KpBl", 14, "KeepBleeds", "0"},
           {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"},
           {"Repl", 18, "RunList", "*"}},
          kOpenSettings)},
  };
  // The reference stays valid after the call because the table is a function-local static; both
  // tests walk the same object.
  return kinds;
}

// Looks at new steps only: nothing is changed or read back here, so a failure points to a
// declaration or a default and not to the reading of stored steps.
TEST(GeometryActivities, DeclareTheirParametersInOrderWithTheirDefaults)
{
  for (const Kind& kind : Kinds()) {
    // The helper adds the parameter key as a second trace, so a failure names both the kind and
    // the parameter. Keys such as "Corn" or "CuBo" occur in several kinds and would not be enough
    // alone.
    SCOPED_TRACE(kind.id);
    auto step = NewStep(kind.id);
    // Leaves the whole test when a kind cannot be created, since the next line dereferences the
    // step. The kinds after it are then not checked in this run.
    ASSERT_NE(step, nullptr);
    // A wrong number of parameters ends only this helper call, because its ASSERT returns from the
    // helper. The loop goes on with the next kind.
    GeometryTest::ExpectDeclaredParameters(*step, kind.parameters);
  }
}

// Also covers the list parameters whose defaults the table leaves open with "*": their stored
// elements must differ after the change and come back the same from the second step.
TEST(GeometryActivities, StoredStepReadsBackEveryValue)
{
  // The only property object of these kinds that no shared rule changes: the ruler position.
  auto changeRulerPosition = [](StepKernel::BasicActionPreference& position) {
    // Must differ from the default of "RuMP", which is 24023; with the same number the check that
    // the parameter no longer holds its default would fail.
    position.ReadFromPWSDatum(PWSDatum(24018));
    // Answering true tells ChangeEveryValue() that the property was handled; false would make it
    // report that no rule changes the parameter. The function does not look at which property it
    // was given, so another kind with an unknown property object needs a distinction here.
    return true;
  };
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    // Passed for all kinds, but called only when none of the shared rules matches a property. The
    // expected values in the rows play no part: the comparison is with the stored defaults of a
    // new step.
    GeometryTest::ExpectStoredStepReadsBack(kind.id, kind.parameters, changeRulerPosition);
  }
}

} // namespace

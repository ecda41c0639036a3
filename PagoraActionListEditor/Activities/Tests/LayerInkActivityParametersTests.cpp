// The parameters of the layer, separation, ink and selection activities: what a new step
// declares and that a stored step reads back every value.
#include "Activities/DeleteActivity.h"
#include "GeometryActivityTestSupport.h"

#include "Framework/FolderList.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FileSpecURL.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using GeometryTest::NewStep;
using GeometryTest::StoredValue;
using StepKernel::Activity;
using VelSys::FourCC;

// Gives the decimal text of a four-character code, the form in which a popup's choice appears
// among the expected values. With it a table row can name the choice by its code, as in
// Code("LTop"), while the comparison still runs on the number's text.
std::string Code(const char* code)
{
  // The cast fixes the number as a signed 32-bit integer before it becomes text, so the result is
  // a plain decimal string and not the four characters.
  return std::to_string(static_cast<int32_t>(FourCC(code)));
}

// One expected parameter of a step. The tests match it to the step's parameter at the same index,
// so a row's place in its list is part of what is checked, along with the fields here.
struct Parameter {
  const char* key;
  // Compared as a bare number with GetType(). Type 14 marks a flag that holds 0 or 1:
  // ChangeEveryValue flips it where it adds to other integers, and FillList gives such a field a
  // boolean.
  int type;
  const char* name;
  // The stored value text; for a list the rows as "[a|b]", for a template its pattern.
  std::string value;
  // Rows that leave out the fifth value expect an empty content. The ink name rows of "RchK" and
  // "WiUn" set it to "SeparationName".
  const char* content = "";
};

// One kind of step with the complete list of parameters expected of it, in declaration order.
struct Kind {
  // Handed to NewStep to create the step, and put in the failure trace so that a failed check
  // names its kind.
  const char* id;
  std::vector<Parameter> parameters;
};

// The row shared by the kinds whose "AAll" parameter is called "OnAllObjects" and starts switched
// on. "DelO" uses the same key under the name "DeleteAllObjects", so it spells out a row of its
// own.
const Parameter kApplyOnAll{"AAll", 14, "OnAllObjects", "1"};

// The table that drives both tests: the first compares a new step with it, the second uses its
// values to prove that each parameter was really changed. When a step gains, loses or moves a
// parameter, its rows must change in the same way, or the count or the key at that index no longer
// matches.
const std::vector<Kind>& Kinds()
{
  // Built on the first call, which comes from a test body, so kApplyOnAll is already constructed
  // when its copies are taken. Expected numbers are written as stored: the "WiUn" offset is 2 /
  // 25.4 * 72000 = 5669.29, kept as 5669.
  static const std::vector<Kind> kinds = {
    {"CrLa",
     {{"Tmpl", 18, "Template", "Layer <file/>"},
      {"MvSl", 14, "MoveSelections", "0"},
      {"LPos", 9, "Position", Code("LTop")},
      kApplyOnAll}},
    {"ROLY", {{"ROLi", 18, "OrderList", "[*]"}, {"IgnC", 14, "IgnoreCase", "1"}}},
    {"ROSP",
     {{"ROLi", 18, "OrderList", "[Cyan|Magenta|Yellow|Black|Pantone*]"}, {"Reve", 14, "ReverseOrder", "0"}}},
    {"DelO",
     {{"Obje", 14, "DeleteObjects", "1"},
      {"AAll", 14, "DeleteAllObjects", "1"},
      {"USep", 14, "DeleteUnusedSeparations", "0"},
      {"Sepa", 270, "DeleteSeparations", "-1"},
      {"ULay", 14, "DeleteUnusedLayers", "0"},
      {"NPLy", 14, "DeleteNonPrintingLayers", "0"},
      {"DLay", 14, "DeleteLayers", "0"},
      {"SepL", 18, "SeparationList", "[]"},
      {"SpRm", 9, "DeleteSeparationOption", Code("Leav")},
      {"LayL", 18, "LayerList", "[]"},
      {"Link", 14, "DeleteLinks", "0"},
      {"RDie", 14, "Technical Separations", "0"},
      {"RTra", 14, "Varnish Separations", "0"},
      {"ROPa", 14, "Opaque Separations", "0"}}},
    {"ClpB", {{"Acti", 9, "Action", "1"}, kApplyOnAll}},
    {"Apic",
     {{"Cbox", 9, "CenterBox", "4"},
      {"RmUn", 14, "RemoveUnusedSeparations", "0"},
      {"PGsi", 14, "PlacePagoraInSingleSeparation", "0"},
      kApplyOnAll}},
    {"ModP",
     {kApplyOnAll,
      {"GraF", 14, "ModiyGradationStartColor", "0"},
      {"GraT", 14, "ModifyGradationEndColor", "0"},
      {"ValL", 18, "SeparationList", "[]"}}},
    {"MScr",
     {{"ScNa", 18, "ScreenName", ""},
      {"Psds", 9, "DotShape", "0"},
      {"Cust", 18, "DotCode", ""},
      {"Freq", 3, "Ruling", "0"},
      {"NScA", 18, "ScreeningAngles", "[]"},
      {"Uset", 14, "UseScreeningSet", "0"},
      {"Sset", 18, "ScreeningSet", ""},
      kApplyOnAll}},
    {"MoSp",
     {{"Ccvc", 14, "ConvertCVC", "0"},
      {"Dcmy", 14, "DeleteCMYKFlags", "0"},
      {"CvTo", 9, "ConvertTo", Code("CVC_")},
      {"Slis", 18, "SeparationList", "[]"},
      {"InkB", 18, "InkBook", ""},
      kApplyOnAll,
      {"UpSp", 14, "UpdateSeparations", "0"}}},
    {"MoLa", {{"Llis", 18, "LayersList", "[]"}}},
    {"RchK",
     {{"ToIk", 18, "To InkName", "Black", "SeparationName"},
      {"Adik", 18, "Add InkName", "Cyan", "SeparationName"},
      {"AdDs", 2, "Add InkDensity", "80"},
      {"Offs", 4096, "Offset", "80"},
      {"SpCh", 14, "Spread", "1"},
      {"Corn", 9, "Corners", Code("mitr")},
      {"Mitr", 2, "MiterLimit", "4"},
      {"MiDs", 2, "MinDensity", "70"},
      {"Pure", 14, "PureInks Only", "0"},
      kApplyOnAll}},
    // 2 mm at 72000 units per inch, truncated.
    {"WiUn",
     {{"Sepa", 18, "InkName", "Opaque White", "SeparationName"},
      {"Offs", 4096, "Offset", "5669"},
      {"SpCh", 14, "Spread", "1"},
      {"Corn", 9, "Corners", Code("mitr")},
      {"Mitr", 2, "MiterLimit", "4"},
      {"VisP", 14, "Only Visible Parts", "1"},
      {"WuAc", 9, "Action", Code("WhAd")},
      kApplyOnAll}},
    {"IChk",
     {{"Reso", 18, "Resolution", "120"},
      {"Unit", 9, "Unit", "0"},
      {"Box_", 9, "Box", "0"},
      {"Limi", 18, "InkLimit", "300"},
      {"ExOp", 14, "ExcludeOpaque", "0"},
      {"ExDi", 14, "ExcludeTechnical", "0"},
      {"ExTr", 14, "ExcludeVarnish", "0"}}},
    {"InkC",
     {{"Reso", 18, "Resolution", "75"},
      {"ABox", 9, "Box", "1"},
      {"Unit", 9, "Unit", Code("mm__")},
      {"SPdf", 14, "SaveAsPDF", "0"},
      {"Tmpl", 18, "Template", "<file/>.txt"},
      {"TFon", 18, "TextFont", ""}}},
    {"FLAT",
     {{"FlRe", 2, "Resolution for Gradients", "150"},
      {"FlMR", 2, "Maximum Resolution for Images", "600"},
      {"FlNo", 0, "Noise", "1"},
      {"FlUn", 9, "Unit", "0"},
      {"Flop", 14, "FlattenOverprint", "0"},
      {"FIPA", 14, "Ignore Overprints On Placed Art", "0"},
      {"FlNr", 14, "NoNoiseRange", "0"},
      {"FlNs", 2, "NoNoiseStart", "0"},
      {"FlNe", 2, "NoNoiseEnd", "0"},
      {"FVCT", 14, "Vectorize Opacity Channels", "1"},
      {"Tmpl", 18, "FlattenTemplate", "<file/>_Flat_1.tif"}}},
    {"DPDF", {{"NuTo", 18, "Number Tolerance", "0.05"}, {"ImTo", 18, "Image Tolerance", "2"}}},
    {"PSep",
     {{"VGap", 4096, "VerticalGap", "0"}, {"HGap", 4096, "HorizontalGap", "0"}, {"Colu", 18, "Columns", "0"}}},
    {"SelO",
     {
      {"selM", 14, "DoSelect", "1"},
      {"sInS", 14, "SelectInCurrentSelection", "0"},
      {"Link", 14, "SelectLink", "0"},
      {"LnkN", 14, "SelectLinkByName", "0"},
      {"Text", 14, "SelectText", "0"},
      {"VTex", 14, "SelectVectorizedText", "0"},
      {"TexM", 0, "TextMode", "0"},
      {"TexU", 16384, "TextUnit", "12"},
      {"Font", 14, "SelectFont", "0"},
      {"FonL", 18, "FontList", ""},
      {"Scre", 14, "SelectScreen", "0"},
      {"ScNa", 18, "ScreenName", ""},
      {"Stro", 14, "SelectStroke", "0"},
      {"StrM", 0, "StrokesMode", "0"},
      {"StrU", 4096, "StrokesUnit", "1"},
      {"Trap", 14, "SelectTrap", "0"},
      {"Barc", 14, "SelectBarcode", "0"},
      {"Slic", 14, "SelectSlice", "0"},
      {"Open", 14, "SelectOpenPath", "0"},
      {"OvPr", 14, "SelectOverprint", "0"},
      {"Flat", 14, "SelectFlatPaint", "0"},
      {"Regi", 14, "SelectRegistrationColor", "0"},
      {"RegC", 14, "SelectRegistrationColorCandidate", "0"},
      {"MatP", 14, "MatchPaint", "0"},
      {"MatL", 18, "MatchPaintList", "[]"},
      {"LinG", 14, "SelectLinearGradation", "0"},
      {"CirG", 14, "SelectCircularGradation", "0"},
      {"MulG", 14, "SelectMultistepGradation", "0"},
      {"Patt", 14, "SelectPattern", "0"},
      {"Pict", 14, "SelectPicture", "0"},
      {"MapP", 14, "SelectMappedPicture", "0"},
      {"Blen", 14, "SelectBlend", "0"},
      {"Plac", 14, "SelectPlaced", "0"},
      {"PlPi", 0, "SelectPlacedPicture", "1"},
      {"Imag", 14, "SelectImage", "0"},
      {"ImaK", 0, "ImageColorSpace", "1"},
      {"SeBM", 14, "BlendMode", "0"},
      {"SBmK", 0, "BlendModeKind", "99"},
      {"SOpa", 14, "SelectOpacity", "0"},
      {"SOpM", 0, "OpacityMode", "0"},
      {"SOpU", 0, "OpacityUnit", "0"},
      {"SSMa", 14, "SelectSoftMasks", "0"},
      {"STOb", 14, "SelectTransparantObjects", "0"},
      {"STGr", 14, "SelectTransparantGroups", "0"},
      {"PreS", 9, "PreSelectAction", Code("None")},
      {"Fail", 14, "FailOn", "0"},
      {"SLay", 14, "SelectLayers", "0"},
      {"SLaL", 18, "LayerList", "[]"},
      {"Comp", 9, "CompareOption", Code("Equa")},
      {"NumS", 18, "NumberOfSelections", "0"},
      {"SPgB", 14, "UsePageBox", "0"},
      {"SPgM", 9, "InOrOutSide", Code("SIns")},
      {"SPBx", 9, "PageBox", "4"},
      {"SCAD", 14, "Select CADLines", "0"},
      {"SCAT", 9, "CADLine Type", "1024"},
      {"ObNa", 14, "SelectName", "0"},
      {"ObNM", 9, "SelectName MatchMode", "0"},
      {"ONam", 18, "SelectName Name", ""},
      {"Thin", 14, "SelectThinPartFixes", "0"},
     }},
    {"LayV",
     {{"BMod", 0, "BaseLayerMode", "1"},
      {"BRan", 18, "BaseLayerRange", ""},
      {"VMod", 0, "VersionLayerMode", "1"},
      {"BasL", 18, "BaseLayerList", "[]"},
      {"VerL", 18, "VersionLayerList", "[]"},
      {"FExL", 14, "FailIfExtraLayers", "0"},
      {"IgnC", 14, "IgnoreCase", "1"},
      {"Tmpl", 18, "Template", "<file/>_<pagora:versioningname/>.pg"},
      {"SvPv", 14, "SaveWithPreview", "0"},
      {"Reso", 18, "SavePreviewResolution", "72"},
      {"SvSs", 14, "IncludeCertifiedPDFInfo", "1"}}},
    {"RegF",
     {{"Rfil", 18, "RegistrationMarks", ""}, {"MBox", 9, "Box", "0"}, {"MLay", 14, "MergeLayers", "0"}}},
    {"GRgM",
     {
      {"Mvec", 14, "MarksVectorizeText", "0"},
      {"Mtxs", 14, "MarksUseTextSettings", "0"},
      {"Misb", 14, "MarksSetInsideBorders", "0"},
      {"Mreg", 14, "MarksRegistration", "1"},
      {"Mcen", 14, "MarksCentered", "0"},
      {"Mcro", 14, "MarksCrop", "1"},
      {"Mcut", 14, "MarksCut", "0"},
      {"Mjob", 14, "MarksJobName", "1"},
      {"Mdat", 14, "MarksDateTime", "1"},
      {"Msep", 14, "MarksSeparations", "1"},
      {"Mcss", 14, "MarksColorProfileName", "0"},
      {"Mdis", 14, "MarksDistortion", "0"},
      {"Mdot", 14, "MarksDotgain", "0"},
      {"Mfil", 14, "MarksFile", "0"},
      {"Mtex", 18, "MarksText", ""},
      {"Mfln", 18, "MarksFileName", ""},
      {"Mver", 14, "MarksJobVersion", "0"},
      {"MtxS", 16384, "MarksTextSize", "6000"},
      {"MtxF", 18, "MarksTextFont", "Helvetica"},
      {"Unit", 9, "MarksUnit", Code("mm__")},
      {"Macb", 14, "MarksAdjustCropBox", "0"},
      {"Mamb", 14, "MarksAdjustMediaBox", "0"},
      {"MBox", 9, "MarksUseBox", "2"},
      {"MOTp", 9, "MarksOutputType", "1"},
      {"PicF", 18, "PictureRootFolders", "[]"},
      {"MapP", 14, "MapPictures", "1"},
      {"IScE", 14, "IgnoreScreeningErrors", "0"},
      {"LXLA", 14, "Load Extra Layer Attributes", "0"},
      {"SMBC", 14, "Make Image Names SMB Compatible", "0"},
      {"UArL", 14, "UpdateVelLink on Open", "1"},
      {"Pmap", 18, "FolderMapping", "[]"},
      {"PFDl", 14, "FontFolderDelayedLoad", "1"},
      {"Affn", 18, "FontFolders", "[PS default fonts]"},
      {"PFFe", 9, "FontFolderTTEncoding", "0"},
      {"Pcpu", 14, "EnableColorManagement", "0"},
      {"Pcmg", 18, "PagoraColorSettingsFile", ""},
      {"CsdW", 14, "StopOnDifferentWorkingSpaceProfiles", "0"},
      {"RCAD", 14, "RefreshCADLink", "0"},
     }},
    {"Diff",
     {
      {"Kind", 9, "Kind", "0"},
      {"Reso", 18, "Resolution", "300"},
      {"DelM", 14, "DeleteMatching", "1"},
      {"MkRp", 14, "MakeReport", "0"},
      {"AliV", 9, "AlignVertical", "3"},
      {"AliH", 9, "AlignHorizontal", "3"},
      {"DBox", 9, "Box", "0"},
      {"Tmpl", 18, "Template", "<file/><pagora:separationname/>.tif"},
      {"RpTm", 18, "ReportTemplate", "<file/>_Diff.pg"},
      {"PicF", 18, "PictureRootFolders", "[]"},
      {"MapP", 14, "MapPictures", "1"},
      {"IScE", 14, "IgnoreScreeningErrors", "0"},
      {"LXLA", 14, "Load Extra Layer Attributes", "0"},
      {"SMBC", 14, "Make Image Names SMB Compatible", "0"},
      {"UArL", 14, "UpdateVelLink on Open", "1"},
      {"Pmap", 18, "FolderMapping", "[]"},
      {"PFDl", 14, "FontFolderDelayedLoad", "1"},
      {"Affn", 18, "FontFolders", "[PS default fonts]"},
      {"PFFe", 9, "FontFolderTTEncoding", "0"},
      {"Pcpu", 14, "EnableColorManagement", "0"},
      {"Pcmg", 18, "PagoraColorSettingsFile", ""},
      {"CsdW", 14, "StopOnDifferentWorkingSpaceProfiles", "0"},
      {"VxOn", 14, "UseVexoInkBooks", "0"},
      {"VxIB", 18, "PreferredVexoInkBook", "designer"},
      {"RCAD", 14, "RefreshCADLink", "0"},
     }},
  };
  return kinds;
}

// The rows of a list parameter as "[a|b]"; a record row as "{...}" of its texts.
std::string RowsText(const StepKernel::ListProperty& list)
{
  // The rows are taken from the value tree that the list saves, so this works for a list of
  // whatever row class without knowing that class.
  PWSDatum datum;
  list.SaveToPWSDatum(datum);
  const PWSList rows(datum);
  std::string text = "[";
  // Items of a PWSList count from 1, so the loop runs up to and including CountItems(). A list
  // without rows skips it and gives "[]", the default expected of lists such as "SeparationList".
  for (int32_t i = 1; i <= rows.CountItems(); ++i) {
    // The bar goes before each row but the first: two rows a and b give "[a|b]", with no bar at
    // the end.
    if (i > 1)
      text += "|";
    // A record shows as "{}" whatever its fields hold, since it has no single text. Differences
    // inside a record are therefore invisible here; the second test catches them by comparing the
    // complete stored texts.
    text += rows.GetItem(i)->GetDataType() == PWSDatum::kRecord ? "{}" : rows.GetItem(i)->GetString();
  }
  return text + "]";
}

// Gives a parameter's current value in the notation of the table. Folder lists, row lists and
// templates are read from their property object; the rest falls through to the stored text under
// the key. A parameter without a property object is fine, because dynamic_cast turns a null
// pointer into null and each branch is passed over.
std::string DefaultText(const Activity& step, const ActivityParameter& parameter, const char* key)
{
  if (auto* folders = dynamic_cast<const PagoraProcessor::FolderList*>(parameter.GetProperty())) {
    std::string text = "[";
    // The size test stands in for an index: while the text is only "[" its size is 1 and no bar is
    // written, and once a path has been added the next one gets a bar in front.
    for (const StepKernel::FileProperty& folder : folders->GetFolders())
      text += (text.size() > 1 ? "|" : "") + folder.GetGenericPath();
    return text + "]";
  }
  if (auto* list = dynamic_cast<const StepKernel::ListProperty*>(parameter.GetProperty()))
    return RowsText(*list);
  if (auto* name = dynamic_cast<const StepKernel::Template*>(parameter.GetProperty()))
    return name->GetTemplateName();
  return StoredValue(step, key);
}

// Creates a fresh step of each kind and checks it against the table index by index, which makes a
// swapped pair of parameters fail even when both are present.
TEST(LayerInkActivities, DeclareTheirParametersInOrderWithTheirDefaults)
{
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    auto step = NewStep(kind.id);
    ASSERT_NE(step, nullptr);
    const auto& parameters = step->GetParameters();
    // Must come before the loop, which uses one index for both lists: a step with more parameters
    // than the table has rows would read past the table's end. Being an ASSERT, a mismatch ends
    // the whole test, so the kinds after it are not checked in that run.
    ASSERT_EQ(parameters.size(), kind.parameters.size());
    for (std::size_t i = 0; i < parameters.size(); ++i) {
      const Parameter& expected = kind.parameters[i];
      // Adds the key to the kind's trace, so that a failure in the loop names both.
      SCOPED_TRACE(expected.key);
      EXPECT_EQ(parameters[i].GetKey(), FourCC(expected.key));
      EXPECT_EQ(parameters[i].GetType(), expected.type);
      EXPECT_EQ(parameters[i].GetName(), expected.name);
      EXPECT_EQ(parameters[i].GetContent(), expected.content);
      EXPECT_TRUE(parameters[i].IsValid());
      EXPECT_EQ(DefaultText(*step, parameters[i], expected.key), expected.value);
    }
  }
}

// A list parameter given two rows in every form its reader may meet: a record holding each
// field of its table, and a plain text.
void FillList(StepKernel::ListProperty& list)
{
  PWSRecord record;
  // Walks the list's own field table up to its end entry. A list that has no table returns null
  // and skips the loop, and its record then holds just the two name keys set below.
  for (const VelGen::PreferenceEntry* field = list.GetPropertyNames(); field && !field->IsEnd(); ++field) {
    // The field's type decides the kind of value: a number with decimals for 2, a boolean for 14,
    // and text for the others.
    switch (field->type) {
    case 2:
      record.SetKey(field->key, PWSDatum(33.3333));
      break;
    case 14:
      record.SetKey(field->key, PWSDatum(true));
      break;
    default:
      // The escaped bytes are the UTF-8 form of an accented e, so the text also shows whether a
      // character outside ASCII survives storing and reading.
      record.SetKey(field->key, PWSDatum(VelSys::Uni16StringFromUTF8("Spot \xC3\xA9")));
      break;
    }
  }
  // The name lists read a record's name under their record key, not the field key.
  record.SetKey(FourCC("Sepn"), PWSDatum(VelSys::Uni16StringFromUTF8("Varnish")));
  // Both name keys go into the record for each list, because this function does not know which of
  // them the list at hand looks for.
  record.SetKey(FourCC("pnam"), PWSDatum(VelSys::Uni16StringFromUTF8("Layer 2")));
  PWSList rows;
  // The record comes first and the plain text second, so one list exercises both forms of row.
  rows.AppendItem(record);
  rows.AppendItem(PWSDatum(VelSys::Uni16StringFromUTF8("Plain")));
  list.ReadFromPWSDatum(rows);
}

// Gives every parameter a value other than its default.
void ChangeEveryValue(Activity& step)
{
  // Asks each parameter for its possible holders in turn, and the first that is not null decides
  // how the value changes. A parameter with a holder not covered here ends in the "no member"
  // failure, so a new holder class needs its own branch.
  for (ActivityParameter& parameter : step.GetParameters()) {
    // The "no member" message names no parameter itself; this trace supplies the name.
    SCOPED_TRACE(parameter.GetName());
    // A flag flips through 1 - value, so 0 becomes 1 and 1 becomes 0, while other integers grow by
    // 7. A popup moves to its last item, or to the first if the last is already chosen: with four
    // items, index 1 goes to 3 and index 3 to 0. It takes at least two items for that to be a
    // change.
    if (int32_t* value = parameter.GetInteger())
      *value = parameter.GetType() == 14 ? 1 - *value : *value + 7;
    else if (double* real = parameter.GetDouble())
      *real += 0.1;
    else if (float* single = parameter.GetFloat())
      *single += 133.3f;
    else if (auto* choice = dynamic_cast<VelGen::PopupDataModel*>(parameter.GetChoice()))
      choice->SetSelectionIndex(choice->GetSelectionIndex() == choice->CountItems() - 1 ? 0 : choice->CountItems() - 1);
    else if (auto* integer = dynamic_cast<StepKernel::IntegerProperty*>(parameter.GetProperty()))
      integer->SetValue(integer->GetValue() + 3);
    else if (auto* real = dynamic_cast<StepKernel::DoubleProperty*>(parameter.GetProperty()))
      real->SetValue(real->GetValue() + 0.7);
    else if (auto* text = dynamic_cast<StepKernel::StringDataEntry*>(parameter.GetProperty()))
      text->SetString(VelSys::Uni16StringFromUTF8("Opaque \xC3\xA9 2"));
    else if (auto* text = dynamic_cast<StepKernel::StringProperty*>(parameter.GetProperty()))
      text->SetValue("Helvetica \xC3\xA9");
    else if (auto* text = dynamic_cast<StepKernel::Uni16StringProperty*>(parameter.GetProperty()))
      text->SetValue(VelSys::Uni16StringFromUTF8("Logo \xC3\xA9"));
    else if (auto* file = dynamic_cast<StepKernel::FileProperty*>(parameter.GetProperty()))
      file->SetURL(VelSys::FileSpecURL("file:///srv/books/Spot%20colours.ink"));
    else if (auto* name = dynamic_cast<StepKernel::Template*>(parameter.GetProperty()))
      name->SetTemplateName("<file/> proof");
    else if (auto* folders = dynamic_cast<PagoraProcessor::FolderList*>(parameter.GetProperty()))
      folders->AddFolder(VelSys::FileSpecURL("file:///srv/pictures/Caf%C3%A9/"));
    else if (auto* list = dynamic_cast<StepKernel::ListProperty*>(parameter.GetProperty()))
      FillList(*list);
    else
      ADD_FAILURE() << "no member";
  }
}

// Changes a step, stores it, reads the result into a second step and stores that one too. The two
// stored texts must agree, which covers all that the step writes without a getter for each value.
TEST(LayerInkActivities, StoredStepReadsBackEveryValue)
{
  for (const Kind& kind : Kinds()) {
    SCOPED_TRACE(kind.id);
    auto step = NewStep(kind.id);
    ASSERT_NE(step, nullptr);
    ChangeEveryValue(*step);
    std::string changed;
    // Keeps both results of storing: the element is what the second step reads, and the text is
    // what its own stored text is compared with.
    auto stored = FrameworkTest::StoredStep(*step, &changed);
    ASSERT_NE(stored, nullptr);
    // Guards the comparison below: a value still at its default would match even if reading
    // skipped it. The shared index relies on the step and the table having the same order and
    // count, as the first test asserts. EXPECT lets the loop go on, so each unchanged key of the
    // kind is reported.
    for (std::size_t i = 0; i < kind.parameters.size(); ++i) {
      const Parameter& expected = kind.parameters[i];
      EXPECT_NE(DefaultText(*step, step->GetParameters()[i], expected.key), expected.value)
        << expected.key << " kept its default";
    }

    // The reader starts as a new step, so a value that is not read back stays at its default and
    // makes the texts differ.
    auto read = NewStep(kind.id);
    read->ReadPropertiesFromXML(stored.get());
    std::string readBack;
    FrameworkTest::StoredStep(*read, &readBack);
    // A delete step's separations value is taken once, when read: it chooses the option and
    // is cleared.
    if (auto* deleteStep = dynamic_cast<PagoraProcessor::DeleteActivity*>(step.get())) {
      // Brings the original into the state the reader is in after reading. It has to follow the
      // storing above, so that the stored element still carries the value, and the text is then
      // taken again because the earlier one predates this call.
      deleteStep->TakeSeparationsValue();
      FrameworkTest::StoredStep(*step, &changed);
    }
    // Compares the complete texts, including the fields of list records that RowsText leaves out.
    EXPECT_EQ(readBack, changed);
  }
}

} // namespace

/*
 * Checks the set of processor activities that the library registers against one fixed table of
 * identifiers, names and flags. Each test registers first and then walks the table, looking kinds
 * up by their four-character code. The registry is shared by the whole process: lookups answer its
 * prototypes, while creation hands out separate instances that the test owns. Order, class
 * identity, repeated registration, running and the presence of an editor are covered on top of the
 * table's own values.
 */
#include "Activities/ProcessorActionLib.h"
#include "Framework/ActivityRegistration.h"
#include "StepKernel/Activity.h"
#include "VelSys/FourCharCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace {

using StepKernel::Activity;
using VelSys::FourCC;

// The identifier is the key. Names repeat, as with PChk and MKTN, which are both "Thumbnail", so a
// name cannot pick out one kind. The flags are the complete expected value and not a mask.
struct Kind {
  const char* id;
  const char* name;
  unsigned flags;
};

// Every processor activity kind, in registration order.
const Kind kKinds[] = {
  {"PSOu", "PrintToFile", 0x8000},
  {"RegF", "ImportRegmarks", 0x8000},
  {"GRgM", "GenerateRegmarks", 0},
  {"InkC", "InkCoverage", 0},
  {"Cip3", "CIP3Export", 0},
  {"Apic", "ApplyPicture", 0x80},
  {"Diff", "Difference", 0},
  {"Tvec", "VectorizeText", 0x80},
  {"MScr", "ModifyScreen", 0x80},
  {"PChk", "Thumbnail", 0},
  {"MKTN", "Thumbnail", 0},
  {"PLst", "ImportPictureList", 0},
  {"Strk", "Stroke", 0x80},
  {"Sprd", "Stroke", 0x80},
  {"MvRu", "MoveRuler", 0},
  {"Trnf", "Transform", 0x80},
  {"TrBl", "StepAndRepeat", 0x80},
  {"SRNs", "StepAndRepeat", 0},
  {"SRFu", "StepAndRepeat", 0},
  {"Opti", "Optimize", 0x80},
  {"ILLO", "IllustratorExport", 0},
  {"PSep", "Separate", 0},
  {"SRTb", "StepAndRepeat", 0},
  {"FLAT", "FlattenTrans", 0},
  {"ROSP", "ReorderSeparations", 0},
  {"XPic", "PictureList", 0},
  {"CreF", "CreatePGFile", 0},
  {"CloF", "ClosePGFile", 0},
  {"JTic", "GravureJobTicket", 0},
  {"TIFO", "GravureTIFF", 0},
  {"GriW", "Gridwarp", 0x80},
  {"DelO", "Delete", 0x80},
  {"MoSp", "ModifySeparations", 0x80},
  {"StNu", "StationNumbers", 0},
  {"LayV", "LayerVersioning", 0},
  {"IChk", "CIP3Export", 0},
  {"StWd", "Stroke", 0x80},
  {"SRGr", "StepAndRepeat", 0},
  {"VLnk", "VelLink", 0},
  {"ULnk", "UpdateVelLink", 0},
  {"DrvX", "PictureList", 0x80},
  {"CylX", "PictureList", 0x80},
  {"CPDF", "Certify", 0},
  {"PDFo", "PDFOutput", 0x8000},
  {"Trap", "VectorTrapping", 0x80},
  {"SnMr", "VectorTrapping", 0x80},
  {"OpnF", "OpenPGFile", 0},
  {"SavF", "SavePGFile", 0x8000},
  {"InsF", "InsertPGFile", 0},
  {"CrLa", "CreateLayer", 0x80},
  {"MoLa", "CreateLayer", 0},
  {"ModP", "ModifyPaint", 0x80},
  {"ROLY", "CreateLayer", 0},
  {"Vect", "Vectorize", 0},
  {"SelO", "Selector", 0x100},
  {"FitP", "FitToBorder", 0},
  {"PSIN", "PSImport", 0},
  {"BorS", "FitBorder", 0},
  {"BorF", "FitBorder", 0x80},
  {"BorT", "FitToBorder", 0x80},
  {"BorC", "BorderClip", 0x80},
  {"TiOp", "GenerateOPI", 0},
  {"Join", "Join", 0x80},
  {"Clip", "Clip", 0x80},
  {"ClpB", "ClipBoard", 0x80},
  {"Unit", "Unite", 0x80},
  {"MCom", "MakeCompound", 0x80},
  {"Thin", "ThinParts", 0x80},
  {"RchK", "RichBlack", 0x80},
  {"WiUn", "WhiteUnderprint", 0x80},
  {"DPDF", "ComparePDF", 0},
  {"STCU", "StaggeredCut", 0x8000},
};

// Called at the start of each test so that a test can run alone or in any order; when the kinds
// are already there, the call leaves the registry as it is.
void RegisterKinds()
{
  ProcessorActionLibInitialize();
}

TEST(ProcessorActionLib, RegistersEveryKindOnceInItsFixedOrder)
{
  RegisterKinds();
  std::vector<unsigned> expected;
  for (const Kind& kind : kKinds)
    expected.push_back(FourCC(kind.id));
  // Guards the table itself, so that a row cannot be dropped here and from the library together
  // without this number being changed.
  ASSERT_EQ(expected.size(), 72u);
  // Compares the whole sequence: a moved, missing, doubled or additional kind fails, including one
  // registered by other code in the same process.
  EXPECT_EQ(PagoraProcessor::RegisteredActivityOrder(), expected);
}

TEST(ProcessorActionLib, EveryKindIsFoundAndCreatedWithItsIdentifierNameAndFlags)
{
  RegisterKinds();
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.id);
    const unsigned id = FourCC(kind.id);
    // The prototype stays with the registry and must not be deleted here, unlike the created
    // instance below, which a unique_ptr owns.
    Activity* prototype = Activity::FindActivity(id);
    ASSERT_NE(prototype, nullptr);
    EXPECT_EQ(prototype->GetActivityID(), id);
    EXPECT_EQ(prototype->GetName(), kind.name);
    EXPECT_EQ(prototype->GetFlags(), kind.flags);

    std::unique_ptr<Activity> created(Activity::CreateActivity(id));
    ASSERT_NE(created, nullptr);
    EXPECT_NE(created.get(), prototype);
    // typeid on the dereferenced pointers gives the dynamic classes, so an instance made as a mere
    // base class would fail even if its identifier and name matched.
    EXPECT_EQ(std::type_index(typeid(*created)), std::type_index(typeid(*prototype)));
    EXPECT_EQ(created->GetActivityID(), id);
    EXPECT_EQ(created->GetName(), kind.name);
    EXPECT_EQ(created->GetFlags(), kind.flags);
  }
}

TEST(ProcessorActionLib, KindsSharingAnActionNameStayDistinct)
{
  RegisterKinds();
  // Sets drop duplicates: if two kinds shared a class or a prototype object, the size would be 71
  // and not 72.
  std::set<std::type_index> classes;
  std::set<const Activity*> prototypes;
  for (const Kind& kind : kKinds) {
    const Activity* prototype = Activity::FindActivity(FourCC(kind.id));
    ASSERT_NE(prototype, nullptr) << kind.id;
    classes.insert(std::type_index(typeid(*prototype)));
    prototypes.insert(prototype);
  }
  EXPECT_EQ(classes.size(), 72u);
  EXPECT_EQ(prototypes.size(), 72u);
  EXPECT_NE(Activity::FindActivity(FourCC("PChk")), Activity::FindActivity(FourCC("MKTN")));
}

TEST(ProcessorActionLib, FlagsMarkTheRunModeKindsTheSelectorAndTheFiveWriters)
{
  RegisterKinds();
  int runMode = 0;
  std::set<std::string> selector, writers;
  for (const Kind& kind : kKinds) {
    const unsigned flags = Activity::FindActivity(FourCC(kind.id))->GetFlags();
    // The comparison adds 1 or 0. It tests equality and not a bit, so a combined value such as
    // 0x8080 would count nowhere here and fail the check at the end of the loop.
    runMode += flags == 0x80;
    if (flags == 0x100)
      selector.insert(kind.id);
    if (flags == 0x8000)
      writers.insert(kind.id);
    EXPECT_TRUE(flags == 0 || flags == 0x80 || flags == 0x100 || flags == 0x8000) << kind.id;
  }
  // With 29 here, one selector and five writers, the other 37 of the 72 kinds have flags 0.
  EXPECT_EQ(runMode, 29);
  EXPECT_EQ(selector, (std::set<std::string>{"SelO"}));
  EXPECT_EQ(writers, (std::set<std::string>{"PSOu", "RegF", "PDFo", "SavF", "STCU"}));
}

TEST(ProcessorActionLib, ASecondCallRegistersNothingAgain)
{
  RegisterKinds();
  // Taken after the first registration. Equal pointers afterwards show that the prototypes were
  // kept and not replaced by new ones, so pointers held elsewhere stay good.
  std::vector<Activity*> before;
  for (const Kind& kind : kKinds)
    before.push_back(Activity::FindActivity(FourCC(kind.id)));
  const auto order = PagoraProcessor::RegisteredActivityOrder();

  RegisterKinds();
  EXPECT_EQ(PagoraProcessor::RegisteredActivityOrder(), order);
  // The same index serves both lists, because the pointers were collected in table order.
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(Activity::FindActivity(FourCC(kKinds[i].id)), before[i]) << kKinds[i].id;
}

TEST(ProcessorActionLib, LeavesTheFileSelectionKindToTheEditor)
{
  RegisterKinds();
  // An identifier that nobody registered answers null from lookup and creation alike. This holds
  // only as long as no other code in the process has registered SelF.
  EXPECT_EQ(Activity::FindActivity(FourCC("SelF")), nullptr);
  EXPECT_EQ(Activity::CreateActivity(FourCC("SelF")), nullptr);
}

TEST(ProcessorActivities, RunDoesNothingAndAnswersOne)
{
  RegisterKinds();
  for (const Kind& kind : kKinds) {
    std::unique_ptr<Activity> activity(Activity::CreateActivity(FourCC(kind.id)));
    ASSERT_NE(activity, nullptr) << kind.id;
    // Both arguments are null, so a kind whose run came to depend on either of them would show up
    // here.
    EXPECT_EQ(activity->RunActivity(nullptr, nullptr), 1) << kind.id;
    // A fresh instance starts unmarked and running must leave it so.
    EXPECT_FALSE(activity->IsActivityDirty()) << kind.id;
  }
}

// Until each kind's own parameters and pane are built, every kind declares none and shows no
// pane; only the close and create file kinds have nothing to edit at all.
TEST(ProcessorActivities, HaveAnEditorExceptTheCloseAndCreateFileKinds)
{
  RegisterKinds();
  for (const Kind& kind : kKinds) {
    std::unique_ptr<Activity> activity(Activity::CreateActivity(FourCC(kind.id)));
    ASSERT_NE(activity, nullptr) << kind.id;
    const std::string id = kind.id;
    // The expected value is computed from the identifier: false for CloF and CreF, true for the
    // other 70 kinds.
    EXPECT_EQ(activity->HasEditor(), id != "CloF" && id != "CreF") << id;
    // The kinds with a pane build it in a window; their pane tests show them.
    static const std::set<std::string> withPane = {
      "VLnk",
      "ULnk",
      "CrLa",
      "ModP",
      "SelO",
      "ROLY",
      "ROSP",
      "DelO",
      "MScr",
      "MoSp",
      "ClpB",
      "Apic",
      "PDFo",
      "OpnF",
      "SavF",
      "InsF",
      "PLst",
      "CPDF",
      "ILLO",
      "Cip3",
      "TIFO",
      "JTic",
      "MKTN",
      "PChk",
      "TiOp",
      "DrvX",
      "CylX",
      "XPic",
      "PSOu",
      "PSIN",
      "Clip",
      "Join",
      "MCom",
      "Opti",
      "Unit",
      "Tvec",
      "MvRu",
      "Strk",
      "Sprd",
      "StWd",
      "Thin",
      "Vect",
      "BorS",
      "BorC",
      "BorF",
      "BorT",
      "FitP",
      "GriW",
      "Trnf",
      "Trap",
      "SnMr",
      "LayV",
      "MoLa",
      "RchK",
      "WiUn",
      "IChk",
      "InkC",
      "FLAT",
      "Diff",
      "DPDF",
      "RegF",
      "GRgM",
      "PSep",
      "SRFu",
      "SRGr",
      "SRNs",
      "StNu",
      "SRTb",
      "TrBl",
      "STCU",
    };
    // The list names 70 of the 72 kinds, so this check reaches CloF and CreF, which must answer
    // null. A new kind that has a pane needs an entry, or it would be asked for the pane here
    // without a parent.
    if (withPane.count(id) == 0) {
      EXPECT_EQ(activity->CreateActivityPane(nullptr, nullptr), nullptr) << id;
    }
    // No expectation follows; the point is that each kind accepts null in place of the defaults
    // record, as happens when a stored step is opened.
    activity->SetupDefaults(nullptr);
  }
}

} // namespace

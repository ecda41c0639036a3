/*
 * Holds the settings of a trapping step: plain trap parameters, a list of trapping pairs and the
 * options registered with them. Changing the trapper version forces some parameters to fixed
 * values and brings others back from remembered copies. The pair list converts itself to and from
 * nested stored data, a list of pairs that are lists of separation records, and notes which rows
 * were touched so that a caller can collect them. Defaults are set in a fixed order, because the
 * version rules work on the plain defaults and the version selection is taken from the result.
 */
#include "Activities/TrappingActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelGenLib/Messages.h"
#include "VelSys/Debug.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// The two arrays belong together position by position: value 0 is Packaging, 1 Commercial and 2
// 4Stage. A new version needs an entry in both, before the closing null.
const int32_t sTrapperVersionValues[] = {0, 1, 2};
const char* const sTrapperVersionDescriptions[] = {"Packaging", "Commercial", "4Stage", nullptr};

// Gives the names for the fields of one separation. The keys are the ones PairDatum writes and
// ReadFromPWSDatum reads, so a new field has to be added in all three places. The entry without
// key and name closes the table.
const VelGen::PreferenceEntry sTrappingPairDescriptions[] = {
  {-1, 7, nullptr, FourCC("TPSN"), "Separation"}, {-1, 0, nullptr, FourCC("TPCc"), "Cyan"},
  {-1, 0, nullptr, FourCC("TPCm"), "Magenta"},    {-1, 0, nullptr, FourCC("TPCy"), "Yellow"},
  {-1, 0, nullptr, FourCC("TPCk"), "Black"},      {-1, 0, nullptr, FourCC("TPFb"), "FromBegin"},
  {-1, 0, nullptr, FourCC("TPFe"), "FromEnd"},    {-1, 0, nullptr, FourCC("TPTb"), "ToBegin"},
  {-1, 0, nullptr, FourCC("TPTe"), "ToEnd"},      {-1, 0, nullptr, FourCC("TPMi"), "Mix"},
  {0, 5, nullptr, 0, nullptr},
};

// A missing key reads as 0, so StoredTints takes an absent field for a valid tint of 0 and does
// not refuse it.
int32_t IntegerOf(const PWSRecord& record, const char* key)
{
  const PWSDatum* value = record.GetKey(FourCC(key));
  return value ? value->GetInteger() : 0;
}

// The stored values of one field, checked at their full width: a value that 16 bits cannot hold
// is refused rather than cut (68096 would otherwise read as a valid 10 %).
template <std::size_t N>
bool StoredTints(const PWSRecord& record, const char* const (&keys)[N], unsigned short (&tints)[N])
{
  // Both arrays share N, so a call whose number of keys differs from its number of tints does not
  // compile.
  for (std::size_t i = 0; i < N; ++i) {
    const int32_t value = IntegerOf(record, keys[i]);
    // On refusal the tints before this one are already written and the rest are untouched, so a
    // caller may use the array only after a true result.
    if (value < 0 || value > 0xFFFF)
      return false;
    tints[i] = static_cast<unsigned short>(value);
  }
  return true;
}

// The separations' stored items too: equality leaves them out.
bool SamePair(const TrappingPairs::TrappingPair& one, const TrappingPairs::TrappingPair& other)
{
  // Comes first because the loop uses the count of one to index the other, and so relies on equal
  // pairs having equally many separations.
  if (one != other)
    return false;
  for (unsigned long i = 0; i < one.countSeparations(); ++i)
    if (one.getSeparations()[i].getItemId() != other.getSeparations()[i].getItemId())
      return false;
  return true;
}

// A pair as stored: a list of one record per separation.
PWSList PairDatum(const TrappingPairs::TrappingPairElement& pair)
{
  // Writes the mirror image of what ReadFromPWSDatum reads. Item ids are kept on both levels, on
  // each record for its separation and on the list for the pair, so that a stored pair can be
  // recognised again after reading.
  PWSList separations;
  for (const TrappingPairs::TrappingPairSeparation& separation : pair.getPair().getSeparations()) {
    PWSRecord record;
    const TrappingPairs::PGCMYKColor& color = separation.getColor();
    record.SetKey(FourCC("TPSN"), PWSDatum(separation.getName()));
    // The tints are stored as full integers, which is why the reading side has to check their
    // range before going back to 16 bits.
    record.SetKey(FourCC("TPCc"), PWSDatum(int(color.cyan)));
    record.SetKey(FourCC("TPCm"), PWSDatum(int(color.magenta)));
    record.SetKey(FourCC("TPCy"), PWSDatum(int(color.yellow)));
    record.SetKey(FourCC("TPCk"), PWSDatum(int(color.black)));
    record.SetKey(FourCC("TPFb"), PWSDatum(int(separation.getFrom().from)));
    record.SetKey(FourCC("TPFe"), PWSDatum(int(separation.getFrom().to)));
    record.SetKey(FourCC("TPTb"), PWSDatum(int(separation.getTo().from)));
    record.SetKey(FourCC("TPTe"), PWSDatum(int(separation.getTo().to)));
    record.SetKey(FourCC("TPMi"), PWSDatum(int(separation.getMix())));
    record.SetItemId(separation.getItemId());
    separations.AppendItem(record);
  }
  separations.SetItemId(pair.getItemId());
  return separations;
}

} // namespace

// TrapParameters

void TrappingActivity::TrapParameters::SetupDefaults()
{
  // Sets each value and then its remembered copy to the same number, so that a first restore in
  // ApplyTrapperVersion brings back a default and not an undefined value. A changed default for
  // one of these fields must be changed in its Old field as well.
  DistanceIntoColor = 47;
  DistanceIntoBlack = 47;
  DistanceIntoCT = 47;
  ColorCenterError = 2;
  BlackCenterError = 2;
  Corners = 3;
  MitreRatio = 4.0f;
  SplitGradation = 0;
  SpreadGradationIntoFlat = 0;
  TrapCT = 0;
  WhiteFrame = 0;
  WhiteFrameMaxSize = 2000;
  ClipChokes = 1;
  Intensity = 100;
  Threshold = 20;
  CTAllSeparations = 0;
  BlackMargin = 85;
  // The values here are not yet what this version forces: Corners is 3 and TrapCT 0, where
  // ApplyTrapperVersion sets both to 1. SetupDefaultsSelf decides whether that is applied.
  TrapperVersionValue = kFourStage;
  KeepAwayRichBlack = 1;
  HandleAsOne = 0;
  TrapCTToCT = 1;
  TrapCTMode = 0;
  OutputTrapsOpaque = 0;
  RemoveTraps = 0;
  DetectSmallGaps = 0;
  VectorizeOpacityMasks = 1;

  OldClipChokes = 1;
  OldCorners = 3;
  OldTrapCT = 0;
  OldCTAllSeparations = 0;
  OldTrapCTToCT = 1;
  OldTrapCTMode = 0;
  OldSplitGradation = 0;
  OldSpreadGradationIntoFlat = 0;
  OldWhiteFrame = 0;
  OldHandleAsOne = 0;
}

// Takes a snapshot of the ten parameters that ApplyTrapperVersion may override. It must run while
// the fields still hold the values worth keeping, as a later restore returns what is stored here.
void TrappingActivity::TrapParameters::SaveParameters()
{
  OldClipChokes = ClipChokes;
  OldCorners = Corners;
  OldTrapCT = TrapCT;
  OldCTAllSeparations = CTAllSeparations;
  OldTrapCTToCT = TrapCTToCT;
  OldTrapCTMode = TrapCTMode;
  OldSplitGradation = SplitGradation;
  OldSpreadGradationIntoFlat = SpreadGradationIntoFlat;
  OldWhiteFrame = WhiteFrame;
  OldHandleAsOne = HandleAsOne;
}

// Moves the parameters to the rules of a version. Four-stage forces six fields and restores two,
// the other versions do the reverse, and WhiteFrame and HandleAsOne are treated separately at the
// end. Only the fields change here; the selection in mVersion is left to the caller.
void TrappingActivity::TrapParameters::ApplyTrapperVersion(int32_t version)
{
  TrapperVersionValue = version;
  // Remembers the present value before overwriting it. Corners at 3 becomes 1 with OldCorners at 3
  // under four-stage, and a following change to Commercial puts the 3 back.
  auto force = [](int32_t& field, int32_t& old, int32_t value) {
    old = field;
    field = value;
  };
  auto restore = [](int32_t& field, const int32_t& old) { field = old; };

  // While both distances are equal, black shares the colour's centre error, whichever version is
  // chosen. With different distances, BlackCenterError keeps its own value.
  if (DistanceIntoBlack == DistanceIntoColor)
    BlackCenterError = ColorCenterError;
  const bool fourStage = version == kFourStage;
  if (fourStage) {
    force(SplitGradation, OldSplitGradation, 0);
    force(SpreadGradationIntoFlat, OldSpreadGradationIntoFlat, 0);
    force(ClipChokes, OldClipChokes, 1);
    force(Corners, OldCorners, 1);
    force(TrapCT, OldTrapCT, 1);
    force(CTAllSeparations, OldCTAllSeparations, 1);
    restore(TrapCTToCT, OldTrapCTToCT);
    restore(TrapCTMode, OldTrapCTMode);
  } else {
    restore(SplitGradation, OldSplitGradation);
    restore(SpreadGradationIntoFlat, OldSpreadGradationIntoFlat);
    restore(ClipChokes, OldClipChokes);
    restore(Corners, OldCorners);
    restore(TrapCT, OldTrapCT);
    restore(CTAllSeparations, OldCTAllSeparations);
    force(TrapCTToCT, OldTrapCTToCT, 0);
    force(TrapCTMode, OldTrapCTMode, 1);
  }
  // A white frame remains possible only in the commercial version. Elsewhere it is set to 0
  // without writing OldWhiteFrame, so the remembered choice is still there when the commercial
  // version returns.
  if (version == kCommercial)
    restore(WhiteFrame, OldWhiteFrame);
  else
    WhiteFrame = 0;
  // Works like the white frame, but for four-stage: the other versions clear the field and leave
  // OldHandleAsOne alone.
  if (fourStage)
    restore(HandleAsOne, OldHandleAsOne);
  else
    HandleAsOne = 0;
}

// TrappingPairListProperty

TrappingActivity::TrappingPairListProperty::TrappingPairListProperty() : ListProperty(sTrappingPairDescriptions) {}

TrappingActivity::TrappingPairListProperty::~TrappingPairListProperty() = default;

void TrappingActivity::TrappingPairListProperty::Clear()
{
  // Resets the base property as well as the pairs, whereas ReadFromPWSDatum empties only the pairs
  // before filling them again.
  Reinitialise();
  GetPairs().clear();
}

// Changes one pair and touches each row that really differs afterwards. The pairs are copied
// first, because modifyEntry works in place and the old state would be gone. Its answer is
// returned unchanged.
int TrappingActivity::TrappingPairListProperty::ModifyPair(unsigned long index, const TrappingPairs::TrappingPair& pair)
{
  std::vector<TrappingPairs::TrappingPair> before;
  before.reserve(mPairList.size());
  for (unsigned long i = 0; i < mPairList.size(); ++i)
    before.push_back(mPairList.at(i).getPair());
  const int answer = mPairList.modifyEntry(index, pair);
  // Compares the whole list, not just the given index, so that a change modifyEntry makes to
  // another row is noticed too. The copies are indexed by the present size, so modifyEntry must
  // not add rows.
  for (unsigned long i = 0; i < mPairList.size(); ++i)
    if (!SamePair(before[i], mPairList.at(i).getPair()))
      mTouches.TouchItem(&mPairList.at(i));
  return answer;
}

StepKernel::ListProperty::Touches TrappingActivity::TrappingPairListProperty::TakeTouches()
{
  // Identifies a row by the address of its entry, the same address that ModifyPair hands to
  // TouchItem. The two must stay alike, or a touched entry would not be matched to its row.
  return mTouches.Take(static_cast<int32_t>(mPairList.size()), [this](int32_t row) -> const void* {
    return &mPairList.at(static_cast<unsigned long>(row));
  });
}

void TrappingActivity::TrappingPairListProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  // Produces three levels: the list of pairs, in each the list of separations, in each of those a
  // record. A single pair of two separations becomes one item holding two records.
  PWSList pairs;
  for (unsigned long i = 0; i < mPairList.size(); ++i)
    pairs.AppendItem(PairDatum(mPairList.at(i)));
  datum = pairs;
}

void TrappingActivity::TrappingPairListProperty::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  // Positions count from 0 here but list items from 1, so the pair at position 0 is written as
  // item 1.
  StepKernel::WritePWSListItemToXml(item, position + 1, PairDatum(mPairList.at(static_cast<unsigned long>(position))),
                                    GetPropertyNames());
}

// Replaces the present pairs with the stored ones. Each pair is built completely in a local object
// and added only once all its separations have proved valid, so the list receives no half-read
// pair.
void TrappingActivity::TrappingPairListProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  const PWSList pairs(datum);
  GetPairs().clear();
  for (int32_t i = 1; i <= pairs.CountItems(); ++i) {
    const PWSList separations(*pairs.GetItem(i));
    TrappingPairs::TrappingPair pair;
    for (int32_t index = 1; index <= separations.CountItems(); ++index) {
      const PWSRecord record(*separations.GetItem(index));
      // The position of the separation added just below. It holds because each record adds exactly
      // one separation before any setter is called: record 1 fills position 0.
      const unsigned long k = static_cast<unsigned long>(index - 1);
      const PWSDatum* name = record.GetKey(FourCC("TPSN"));
      // A missing name becomes an empty string, so the separation is still added and the positions
      // stay in step with the records.
      pair.addSeparation(name ? name->GetString() : std::string());
      pair.setItemIdAt(k, record.GetItemId());
      // A refused value leaves the separation's default in place, as the setters do.
      unsigned short color[4], from[2], to[2], mix[1];
      if (StoredTints(record, {"TPCc", "TPCm", "TPCy", "TPCk"}, color))
        pair.setColorAt(k, color[0], color[1], color[2], color[3]);
      else
        VelSys::debug("invalid color");
      if (StoredTints(record, {"TPFb", "TPFe"}, from))
        pair.setFromAt(k, TrappingPairs::PGColorRange(from[0], from[1]));
      else
        VelSys::debug("invalid from range");
      if (StoredTints(record, {"TPTb", "TPTe"}, to))
        pair.setToAt(k, TrappingPairs::PGColorRange(to[0], to[1]));
      else
        VelSys::debug("invalid to range");
      if (StoredTints(record, {"TPMi"}, mix))
        pair.setMixAt(k, mix[0]);
      else
        VelSys::debug("invalid mix value");
      // One invalid separation ends the reading altogether. Pairs added before it remain, the
      // current one is dropped and those after it are not read.
      if (!pair.separationIsValid(k)) {
        VelGen::message(4, 1, "invalid separation in trap definitions");
        return;
      }
    }
    mPairList.addEntry(pair);
    // The id belongs to the stored list of the pair, not to its records, and can be set only once
    // the entry exists. Taking the last entry relies on addEntry appending at the end.
    mPairList.at(mPairList.size() - 1).setItemId(pairs.GetItem(i)->GetItemId());
  }
}

// TrappingActivity

TrappingActivity::TrappingActivity()
  : ProcessorActivity(FourCC("Trap"), "VectorTrapping", 0x80),
    mVersion(0, sTrapperVersionValues, sTrapperVersionDescriptions),
    mOpaqueTrapTemplate("<file/>_Trap_1.tif", false, false)
{
  // The entries below point into mTrapParameters, so its fields are read and set in place. The
  // remembered Old values are not registered.
  TrapParameters& p = mTrapParameters;
  StepKernel::ActivityParameterList& parameters = GetParameters();
  parameters.push_back(new ActivityParameter(0x1000, FourCC("DBlk"), &p.DistanceIntoBlack, "DistanceIntoBlack"));
  parameters.push_back(new ActivityParameter(0x1000, FourCC("DCol"), &p.DistanceIntoColor, "DistanceIntoColor"));
  parameters.push_back(new ActivityParameter(0, FourCC("Corn"), &p.Corners, "Corners"));
  parameters.push_back(new ActivityParameter(0, FourCC("TCCe"), &p.ColorCenterError, "ColorCenterError"));
  parameters.push_back(new ActivityParameter(0, FourCC("TBCe"), &p.BlackCenterError, "BlackCenterError"));
  parameters.push_back(new ActivityParameter(3, FourCC("TMat"), &p.MitreRatio, "MitreRatio"));
  parameters.push_back(new ActivityParameter(0x1000, FourCC("DCT_"), &p.DistanceIntoCT, "DistanceIntoCT"));
  parameters.push_back(new ActivityParameter(14, FourCC("Sgra"), &p.SplitGradation, "SplitGradation"));
  parameters.push_back(
    new ActivityParameter(14, FourCC("SgrF"), &p.SpreadGradationIntoFlat, "SpreadGradationIntoFlat"));
  parameters.push_back(new ActivityParameter(14, FourCC("TrCT"), &p.TrapCT, "TrapCT"));
  parameters.push_back(new ActivityParameter(14, FourCC("TCli"), &p.ClipChokes, "ClipChokes"));
  parameters.push_back(new ActivityParameter(0, FourCC("TrIn"), &p.Intensity, "Intensity"));
  parameters.push_back(new ActivityParameter(0, FourCC("TTrh"), &p.Threshold, "Threshold"));
  parameters.push_back(new ActivityParameter(14, FourCC("TCTa"), &p.CTAllSeparations, "CTAllSeparations"));
  parameters.push_back(new ActivityParameter(14, FourCC("TCtC"), &p.TrapCTToCT, "TrapCTToCT"));
  parameters.push_back(new ActivityParameter(14, FourCC("TCTm"), &p.TrapCTMode, "TrapCTMode"));
  parameters.push_back(new ActivityParameter(14, FourCC("TOut"), &p.OutputTrapsOpaque, "OutputTrapsOpaque"));
  parameters.push_back(new ActivityParameter(14, FourCC("CRBW"), &p.KeepAwayRichBlack, "KeepAwayRichBlack"));
  parameters.push_back(new ActivityParameter(0, FourCC("TBMa"), &p.BlackMargin, "BlackMargin"));
  // Registers the selection object, not TrapperVersionValue, so the two are separate copies that
  // have to be brought into line, as SetupDefaultsSelf does.
  parameters.push_back(new ActivityParameter(9, FourCC("TVer"), &mVersion, "TrapperVersion"));
  parameters.push_back(new ActivityParameter(14, FourCC("TWFr"), &p.WhiteFrame, "WhiteFrame"));
  parameters.push_back(new ActivityParameter(0x4000, FourCC("TWFS"), &p.WhiteFrameMaxSize, "WhiteFrameMaxSize"));
  parameters.push_back(new ActivityParameter(14, FourCC("TRem"), &p.RemoveTraps, "RemoveTraps"));
  parameters.push_back(new ActivityParameter(14, FourCC("TOne"), &p.HandleAsOne, "HandleAsOne"));
  parameters.push_back(new ActivityParameter(14, FourCC("TSma"), &p.DetectSmallGaps, "DetectSmallGaps"));
  parameters.push_back(new ActivityParameter(14, FourCC("TVec"), &p.VectorizeOpacityMasks, "VectorizeOpacityMasks"));
  parameters.push_back(new StepKernel::TemplateParameter(mOpaqueTrapTemplate, FourCC("Tmpl"), "OpaqueTrapTemplate"));
  parameters.push_back(new ActivityParameter(18, FourCC("TrPa"), &mTrappingPairs, "TrappingPairs"));
  mFlattenOptions.AddParameters(parameters);
  parameters.push_back(new ActivityParameter(14, FourCC("AAll"), &mApplyOn, "OnAllObjects"));
}

TrappingActivity::~TrappingActivity() = default;

// Sets the plain defaults first, as the version rules then work on them. A new step ends with
// Corners at 1 and OldCorners at 3; without defaults data, or for a step that is not new, Corners
// stays at 3.
void TrappingActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults)
{
  mTrapParameters.SetupDefaults();
  // A new step holds what its version forces from the start; stored steps are read over the
  // plain defaults, so they keep exactly what their file holds.
  if (defaults != nullptr && defaults->newStep)
    mTrapParameters.ApplyTrapperVersion(mTrapParameters.TrapperVersionValue);
  mOpaqueTrapTemplate.SetupDefault();
  mApplyOn = 1;
  mFlattenOptions.SetupDefaults();
  // Follows the parameters, so that the selection shows the version they were set up for.
  mVersion.SetSelection(mTrapParameters.TrapperVersionValue);
  mTrappingPairs.Clear();
}

} // namespace PagoraProcessor

void trappingActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::TrappingActivity>();
}

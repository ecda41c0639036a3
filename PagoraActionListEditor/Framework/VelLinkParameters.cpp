/*
 * Holds the values of the data layout and merge options, with the tables behind their popups. The
 * constructor sets the starting state, AddLayoutParameters ties members to keyed records, and
 * SetupDefaults later brings most of the values back to that state.
 */
#include "Framework/VelLinkParameters.h"

#include "StepKernel/ActivityParameter.h"
#include "VelSys/FourCharCode.h"

namespace PagoraProcessor {

using VelSys::FourCC;

// Values and descriptions are paired by position, here and in the tables below. A new choice needs
// an entry at the same place in both, with nullptr kept last in the descriptions.
const int32_t sScaleTextToFitTypes[] = {static_cast<int32_t>(FourCC("fit0")), static_cast<int32_t>(FourCC("fitY")),
                                        static_cast<int32_t>(FourCC("fitN"))};
const char* const sScaleTextToFitDescriptions[] = {"KEEP AS IS", "SCALE", "DONT SCALE", nullptr};
const int32_t sDelimiterTable[] = {0, 1, 2, 3};
const char* const sDelimiterDescriptions[] = {"Semicolon", "Comma", "Tab", "Whitespace", nullptr};
const int32_t sUnitTable[] = {static_cast<int32_t>(FourCC("mm__")), static_cast<int32_t>(FourCC("cm__")),
                              static_cast<int32_t>(FourCC("inch"))};
const char* const sUnitTableDescriptions[] = {"mm", "cm", "inch", nullptr};

namespace {
// Position and value coincide in the delimiter table, so this one constant serves both the
// constructor and SetSelection.
constexpr int32_t kComma = 1;
} // namespace

VelLinkParameters::VelLinkParameters()
  : mScaleTextToFit(0, sScaleTextToFitTypes, sScaleTextToFitDescriptions),
    mDelimiter(kComma, sDelimiterTable, sDelimiterDescriptions), mUnit(0, sUnitTable, sUnitTableDescriptions)
{
  // Records are stored counting from 0. The upper limit leaves room for the 1 that the pane adds
  // for display.
  mSelectedRecord.SetMinimumValue(0);
  mSelectedRecord.SetMaximumValue(1000000000);
}

// The records point at members of this object, so it must stay alive and in place as long as the
// list is used.
void VelLinkParameters::AddLayoutParameters(boost::ptr_vector<ActivityParameter>& parameters)
{
  // The type number goes with the kind of member: 18 with a property passed as its base class, 14
  // with an int32_t flag, 9 with a popup model.
  auto add = [&parameters](uint16_t type, const char* key, auto* member, const char* name) {
    parameters.push_back(new ActivityParameter(type, FourCC(key), member, name));
  };
  using Property = StepKernel::BasicActionPreference;
  add(18, "Colb", static_cast<Property*>(&mColorBook), "ColorBook");
  add(18, "Inkb", static_cast<Property*>(&mInkBook), "InkBook");
  add(18, "Fnam", static_cast<Property*>(&mFirstLineNamesInColumns), "FirstLineNameColumns");
  add(18, "FnmR", static_cast<Property*>(&mFirstLineNamesInRows), "FirstLineNameRows");
  add(14, "Mquo", &mMatchQuotes, "MatchQuotes");
  add(14, "Mbra", &mMatchBrackets, "MatchBrackets");
  add(14, "RmWh", &mRemoveWhiteSpace, "RemoveWhiteSpaces");
  add(14, "RmQu", &mRemoveQuotes, "RemoveQuotes");
  add(9, "Deli", &mDelimiter, "Delimiter");
  add(14, "AuPa", &mAutomaticLayout, "AutoParse");
  add(18, "DirC", static_cast<Property*>(&mDirection), "Direction");
  add(9, "FitT", &mScaleTextToFit, "Scale Text to Fit");
}

void VelLinkParameters::SetupDefaults()
{
  mFirstLineNamesInColumns.SetValue(true);
  mFirstLineNamesInRows.SetValue(false);
  mMatchQuotes = 1;
  mMatchBrackets = 1;
  mRemoveWhiteSpace = 1;
  mRemoveQuotes = 1;
  mDelimiter.SetSelection(kComma);
  // The unit is reset here although AddLayoutParameters declares no record for it.
  mUnit.SetSelection(FourCC("mm__"));
  mAutomaticLayout = 0;
  mScaleTextToFit.SetSelection(FourCC("fit0"));
  mColorBook.Reset();
  mInkBook.Reset();
}

} // namespace PagoraProcessor

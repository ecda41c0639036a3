/*
 * Holds the trapping-pair definitions: for each separation of a pair a colour, a from range, a to
 * range and a mix, with tints stored as 1/256 of a percent. Texts and percentages are turned into
 * tints at the edge, and values out of range are mostly kept recognisable as invalid so that the
 * setters can refuse them. Pairs guard their separations against bad indexes and repeated names,
 * and compute display colours as weighted sums. The list gives its pairs the same separations:
 * changing one entry passes its names and colours on to the others, which keep their own ranges
 * and mixes.
 */
#include "Activities/TrappingPairs.h"

#include "VelGenLib/Messages.h"
#include "VelGenLib/Numbers.h"
#include "VelGenLib/Units.h"
#include "VelSys/Debug.h"
#include "VelSys/Uni16String.h"
#include "VelSys/VelMath.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace TrappingPairs {

// Recognised by these two exact bounds, both above a full tint. The casts select the constructor
// for stored tints; plain int arguments would be ambiguous between it and the percent constructor.
const PGColorRange cDontCareRange(static_cast<unsigned short>(0xFFFE), static_cast<unsigned short>(0xFFFF));
// Returned by getMixColor in place of a sum when a separation excludes the mix.
const PGCMYKColor cExcludeColor(kMixExclude, kMixExclude, kMixExclude, kMixExclude);

namespace {

// A percentage beyond what 16 bits hold (or below 0, or no number) must not wrap into a valid
// tint (300 % would read as 44 %): it becomes 0xFFFF, which no colour or mix accepts.
unsigned short TintOf(double percent)
{
  const double value = percent * 256.0;
  // The test is written as a negation so that NaN, for which both comparisons are false, is caught
  // as well. The half steps match the rounding: -0.001 % gives -0.256 and still becomes tint 0.
  if (!(value > -0.5 && value < 65535.5))
    return 0xFFFF;
  return static_cast<unsigned short>(VelSys::iround(value));
}

unsigned short ClampedTintOf(double percent)
{
  // std::clamp would hand NaN through, and TintOf would then make it an invalid tint; here no
  // number counts as 0 %.
  if (std::isnan(percent))
    percent = 0;
  return TintOf(std::clamp(percent, 0.0, 100.0));
}

// A bound of a two-bound text, not clamped, so that "10:150" stays a range that is not valid.
// A number beyond what 16 bits hold must not wrap into a valid tint: it becomes a bound above
// 100 % that is not part of the don't-care range either.
unsigned short UnclampedBoundOf(double percent)
{
  // 150 % becomes 38400 and stays visibly above 100 %. Negative numbers also end as 0xFFFD, just
  // below the two values used by the don't-care range.
  const int value = VelSys::iround(percent * 256.0);
  return value >= 0 && value <= 0xFFFD ? static_cast<unsigned short>(value) : static_cast<unsigned short>(0xFFFD);
}

void ReportInvalidIndex()
{
  VelSys::debug("invalid index in trap separation list");
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b)
{
  return VelSys::strcomign(a.c_str(), b.c_str()) == 0;
}

// Adds `weight` of a full tint of the colour to the sum, component by component. A weight of 50 %
// on a 40 % component adds 20 %. Sums stop at a full tint, so overlapping separations cannot wrap
// around.
void AddWeighted(PGCMYKColor& sum, unsigned weight, const PGCMYKColor& color)
{
  auto add = [weight](unsigned short& component, unsigned short part) {
    // Multiplying before dividing keeps the fraction; even two 16-bit maxima multiplied still fit
    // in 32 bits.
    const unsigned value = component + weight * part / kFullTint;
    component = static_cast<unsigned short>(std::min<unsigned>(value, kFullTint));
  };
  add(sum.cyan, color.cyan);
  add(sum.magenta, color.magenta);
  add(sum.yellow, color.yellow);
  add(sum.black, color.black);
}

} // namespace

// PGCMYKColor

PGCMYKColor::PGCMYKColor(unsigned short c, unsigned short m, unsigned short y, unsigned short k)
  : cyan(c), magenta(m), yellow(y), black(k)
{
}

// Takes percentages without clamping, so a component that is too large makes the colour fail
// isValid; setCMYK, by contrast, cuts its tints at a full tint.
PGCMYKColor::PGCMYKColor(double c, double m, double y, double k)
  : cyan(TintOf(c)), magenta(TintOf(m)), yellow(TintOf(y)), black(TintOf(k))
{
}

bool PGCMYKColor::operator==(const PGCMYKColor& other) const
{
  return cyan == other.cyan && magenta == other.magenta && yellow == other.yellow && black == other.black;
}

bool PGCMYKColor::isValid() const
{
  return cyan <= kFullTint && magenta <= kFullTint && yellow <= kFullTint && black <= kFullTint;
}

void PGCMYKColor::setCMYK(unsigned short c, unsigned short m, unsigned short y, unsigned short k)
{
  cyan = std::min(c, kFullTint);
  magenta = std::min(m, kFullTint);
  yellow = std::min(y, kFullTint);
  black = std::min(k, kFullTint);
}

// PGColorRange

PGColorRange::PGColorRange(unsigned short fromValue, unsigned short toValue) : from(fromValue), to(toValue) {}

// A range made from percentages is always brought into 0 to 100 %, but the order of the bounds is
// not corrected: from 60 to 40 gives a range that isValid refuses.
PGColorRange::PGColorRange(double fromPercent, double toPercent)
  : from(ClampedTintOf(fromPercent)), to(ClampedTintOf(toPercent))
{
}

std::string PercentText(unsigned short tint)
{
  // A tint over 256 has at most eight decimals, all of which to_chars keeps when they count.
  char text[32];
  // Without a format or precision, to_chars writes the shortest text that reads back as the same
  // number: tint 25600 gives "100", 128 gives "0.5" and 1 gives "0.00390625". It does not depend
  // on the locale.
  const auto written = std::to_chars(text, text + sizeof text, tint / 256.0);
  return std::string(text, written.ptr);
}

bool PGColorRange::operator==(const PGColorRange& other) const
{
  return from == other.from && to == other.to;
}

bool PGColorRange::isDontCare() const
{
  return from == cDontCareRange.from && to == cDontCareRange.to;
}

bool PGColorRange::isValid() const
{
  // Don't-care is tested first because its bounds lie above a full tint and would fail the second
  // test. Equal bounds are valid and mean a single tint.
  return isDontCare() || (from <= kFullTint && to <= kFullTint && to >= from);
}

bool PGColorRange::inRange(unsigned short value) const
{
  // Both bounds belong to the range, and a don't-care range takes every value.
  return isDontCare() || (from <= value && value <= to);
}

// Writes "-" for don't-care, one number for equal bounds and "from:to" otherwise, all forms that
// convertToRange understands. An invalid range leaves `out` empty and returns 1.
int PGColorRange::convertToString(std::string& out) const
{
  out.clear();
  if (!isValid())
    return 1;
  if (from == to) {
    char text[VelGen::kNumberTextSize];
    out = VelGen::doutostr(from / 256.0, text, 0, 2, false);
    return 0;
  }
  if (isDontCare()) {
    out = "-";
    return 0;
  }
  auto bound = [](unsigned short tint) {
    // Works in whole hundredths so that rounding can carry into the percent, and leaves out a zero
    // fraction: tint 2560 gives "10", 2688 gives "10.50" and 269 gives "1.05", where %02d keeps
    // the zero.
    const int hundredths = VelSys::iround(tint / 256.0 * 100.0);
    std::string text = std::to_string(hundredths / 100);
    if (hundredths % 100 != 0) {
      char fraction[8];
      std::snprintf(fraction, sizeof fraction, ".%02d", hundredths % 100);
      text += fraction;
    }
    return text;
  };
  out = bound(from) + ":" + bound(to);
  return 0;
}

// Returns 0 when the text was read, 1 for a bad two-bound text and 2 for a bad single number; on
// failure the range stays as it was. Success does not mean a valid range: "10:150" returns 0, so
// callers have to ask isValid or use a setter that does.
int PGColorRange::convertToRange(const std::string& text)
{
  const std::size_t start = text.find_first_not_of("\t\n\f\r ");
  const std::string rest = start == std::string::npos ? std::string() : text.substr(start);
  // The first character alone decides, so "-5" also reads as don't-care and not as a negative
  // number.
  if (!rest.empty() && rest[0] == '-') {
    *this = cDontCareRange;
    return 0;
  }
  if (rest.find(':') != std::string::npos) {
    double a = 0;
    double b = 0;
    if (VelGen::parseRange(rest.c_str(), &a, &b) != 0)
      return 1;
    from = UnclampedBoundOf(a);
    to = UnclampedBoundOf(b);
    return 0;
  }
  double value = 0;
  if (VelGen::strtodou(rest.c_str(), &value) != 0)
    return 2;
  // A single number is clamped, unlike the bounds above: "150" becomes 100 % for both bounds.
  from = to = ClampedTintOf(value);
  return 0;
}

// TrappingPairSeparation

TrappingPairSeparation::TrappingPairSeparation(const std::string& name)
  : mName(name), mFrom(cDontCareRange), mTo(cDontCareRange), mMix(kMixDontCare)
{
}

TrappingPairSeparation::TrappingPairSeparation(const PGCMYKColor& color, const std::string& name,
                                               const PGColorRange& from, const PGColorRange& to, unsigned short mix)
  : mColor(color), mName(name), mFrom(from), mTo(to), mMix(mix)
{
}

TrappingPairSeparation& TrappingPairSeparation::operator=(const TrappingPairSeparation& other)
{
  // Copied outside the comparison because operator== leaves the item ID out; two separations with
  // equal values may still carry different IDs.
  mItemId = other.mItemId;
  if (!(*this == other)) {
    mColor = other.mColor;
    mName = other.mName;
    mFrom = other.mFrom;
    mTo = other.mTo;
    mMix = other.mMix;
  }
  return *this;
}

// The item ID does not count, so equality means equal content and not the same stored item.
bool TrappingPairSeparation::operator==(const TrappingPairSeparation& other) const
{
  return mColor == other.mColor && mName == other.mName && mFrom == other.mFrom && mTo == other.mTo &&
         mMix == other.mMix;
}

// Like the other setters, it changes nothing and returns 1 when the value is refused.
int TrappingPairSeparation::setColor(const PGCMYKColor& color)
{
  if (!color.isValid()) {
    VelSys::debug("invalid color");
    return 1;
  }
  mColor = color;
  return 0;
}

int TrappingPairSeparation::setName(const std::string& name)
{
  // Only an empty name is refused here. It is told through VelGen::message, whereas the other
  // setters use the debug output.
  if (name.empty()) {
    VelGen::message(4, 1, "invalid separation name");
    return 1;
  }
  mName = name;
  return 0;
}

int TrappingPairSeparation::setFrom(const PGColorRange& range)
{
  if (!range.isValid()) {
    VelSys::debug("invalid from range");
    return 1;
  }
  mFrom = range;
  return 0;
}

int TrappingPairSeparation::setTo(const PGColorRange& range)
{
  if (!range.isValid()) {
    VelSys::debug("invalid to range");
    return 1;
  }
  mTo = range;
  return 0;
}

int TrappingPairSeparation::setMix(unsigned short mix)
{
  if (mix > kMixExclude) {
    VelSys::debug("invalid mix value");
    return 1;
  }
  mMix = mix;
  return 0;
}

// Clears the conditions but keeps the name, the colour and the item ID, so the separation remains
// the same one.
void TrappingPairSeparation::reset()
{
  mFrom = cDontCareRange;
  mTo = cDontCareRange;
  mMix = kMixDontCare;
}

bool TrappingPairSeparation::isValid() const
{
  return mColor.isValid() && !mName.empty() && mFrom.isValid() && mTo.isValid() && mMix <= kMixExclude;
}

// Only the two ranges are looked at; a separation with a mix of its own can still be don't-care.
bool TrappingPairSeparation::isDontCare() const
{
  return mFrom.isDontCare() && mTo.isDontCare();
}

// TrappingPair

TrappingPair& TrappingPair::operator=(const TrappingPair& other)
{
  // When the pairs compare equal, the target's separations are left as they are, including their
  // item IDs.
  if (!(*this == other))
    mSeparations = other.mSeparations;
  return *this;
}

// Names are unique within a pair without regard to case: with "Cyan" present, "cyan" is refused
// and 1 returned. The new separation starts with don't-care ranges and mix.
int TrappingPair::addSeparation(const std::string& name)
{
  for (const TrappingPairSeparation& separation : mSeparations)
    if (SameNameIgnoringCase(separation.getName(), name))
      return 1;
  mSeparations.emplace_back(name);
  return 0;
}

// Skips the name check of addSeparation, so a name that is already there is appended a second
// time.
void TrappingPair::appendNamedSeparation(const std::string& name)
{
  mSeparations.emplace_back(name);
}

int TrappingPair::addSeparation(const PGCMYKColor& color, const char* name, const PGColorRange& from,
                                const PGColorRange& to, int mix)
{
  // Checks everything before appending, so a refused call leaves the pair unchanged. The cast
  // makes a negative mix a huge number, which the one comparison then refuses too.
  if (!color.isValid() || !from.isValid() || !to.isValid() || static_cast<unsigned>(mix) > kMixExclude)
    return 1;
  const std::string text = name ? name : "";
  for (const TrappingPairSeparation& separation : mSeparations)
    if (SameNameIgnoringCase(separation.getName(), text))
      return 1;
  mSeparations.emplace_back(color, text, from, to, static_cast<unsigned short>(mix));
  return 0;
}

int TrappingPair::deleteSeparation(unsigned long i)
{
  if (i >= mSeparations.size())
    return 1;
  mSeparations.erase(mSeparations.begin() + static_cast<long>(i));
  return 0;
}

void TrappingPair::reset()
{
  for (TrappingPairSeparation& separation : mSeparations)
    separation.reset();
}

// As in the three getters that follow, an index past the end returns 1 and leaves the output
// argument untouched.
int TrappingPair::getColorAt(unsigned long i, PGCMYKColor& color) const
{
  if (i >= mSeparations.size())
    return 1;
  color = mSeparations[i].getColor();
  return 0;
}

int TrappingPair::getFromAt(unsigned long i, PGColorRange& range) const
{
  if (i >= mSeparations.size())
    return 1;
  range = mSeparations[i].getFrom();
  return 0;
}

int TrappingPair::getToAt(unsigned long i, PGColorRange& range) const
{
  if (i >= mSeparations.size())
    return 1;
  range = mSeparations[i].getTo();
  return 0;
}

int TrappingPair::getMixAt(unsigned long i, unsigned short& mix) const
{
  if (i >= mSeparations.size())
    return 1;
  mix = mSeparations[i].getMix();
  return 0;
}

std::string TrappingPair::getNameAt(unsigned long i) const
{
  return i < mSeparations.size() ? mSeparations[i].getName() : std::string();
}

// Shared index check of the setters: a bad index is written to the debug output and gives null,
// which they answer with 1. The pointer is into the vector, so it must not be kept across adding
// or deleting separations.
TrappingPairSeparation* TrappingPair::SeparationToSet(unsigned long i)
{
  if (i >= mSeparations.size()) {
    ReportInvalidIndex();
    return nullptr;
  }
  return &mSeparations[i];
}

int TrappingPair::setColorAt(unsigned long i, int c, int m, int y, int k)
{
  TrappingPairSeparation* separation = SeparationToSet(i);
  if (!separation)
    return 1;
  return separation->setColor(PGCMYKColor(static_cast<unsigned short>(c), static_cast<unsigned short>(m),
                                          static_cast<unsigned short>(y), static_cast<unsigned short>(k)));
}

int TrappingPair::setNameAt(unsigned long i, const std::string& name)
{
  TrappingPairSeparation* separation = SeparationToSet(i);
  return separation ? separation->setName(name) : 1;
}

int TrappingPair::setFromAt(unsigned long i, const PGColorRange& range)
{
  TrappingPairSeparation* separation = SeparationToSet(i);
  return separation ? separation->setFrom(range) : 1;
}

int TrappingPair::setToAt(unsigned long i, const PGColorRange& range)
{
  TrappingPairSeparation* separation = SeparationToSet(i);
  return separation ? separation->setTo(range) : 1;
}

int TrappingPair::setMixAt(unsigned long i, unsigned short mix)
{
  TrappingPairSeparation* separation = SeparationToSet(i);
  return separation ? separation->setMix(mix) : 1;
}

// An index past the end answers false here and in separationIsDontCare, so false does not prove
// that the separation exists.
bool TrappingPair::separationIsValid(unsigned long i) const
{
  return i < mSeparations.size() && mSeparations[i].isValid();
}

bool TrappingPair::separationIsDontCare(unsigned long i) const
{
  return i < mSeparations.size() && mSeparations[i].isDontCare();
}

void TrappingPair::forgetItemIds()
{
  for (TrappingPairSeparation& separation : mSeparations)
    separation.setItemId(0);
}

void TrappingPair::setItemIdAt(unsigned long i, uint64_t id)
{
  if (i < mSeparations.size())
    mSeparations[i].setItemId(id);
}

// Weights each separation's colour with the middle of its from range: 10 % to 30 % counts as 20 %.
// Don't-care ranges are left out, since their marker bounds would otherwise act as very large
// tints.
PGCMYKColor TrappingPair::getFromColor() const
{
  PGCMYKColor sum;
  for (const TrappingPairSeparation& separation : mSeparations)
    if (!separation.getFrom().isDontCare())
      AddWeighted(sum, (unsigned(separation.getFrom().from) + separation.getFrom().to) / 2, separation.getColor());
  return sum;
}

PGCMYKColor TrappingPair::getToColor() const
{
  PGCMYKColor sum;
  for (const TrappingPairSeparation& separation : mSeparations)
    if (!separation.getTo().isDontCare())
      AddWeighted(sum, (unsigned(separation.getTo().from) + separation.getTo().to) / 2, separation.getColor());
  return sum;
}

PGCMYKColor TrappingPair::getMixColor() const
{
  PGCMYKColor sum;
  for (const TrappingPairSeparation& separation : mSeparations) {
    if (separation.getMix() == kMixDontCare)
      continue;
    // One excluding separation decides for the whole pair, whatever has been added up before it.
    if (separation.getMix() == kMixExclude)
      return cExcludeColor;
    AddWeighted(sum, separation.getMix(), separation.getColor());
  }
  return sum;
}

// TrappingPairElement

bool TrappingPairElement::operator==(const TrappingPairElement& other) const
{
  return mPair == other.mPair && mMatchedSeparations == other.mMatchedSeparations && mFlag == other.mFlag;
}

// Rebuilds this pair with the separations of `other`, in their order and colours, while keeping
// its own ranges, mixes and item IDs by name. If this pair has Cyan and Magenta and the other has
// Magenta and Spot, Magenta keeps its conditions, Spot comes in as don't-care and Cyan is dropped.
void TrappingPairElement::modifySeparations(const TrappingPairElement& other)
{
  TrappingPair result;
  const std::vector<TrappingPairSeparation>& wanted = other.mPair.getSeparations();
  for (unsigned long k = 0; k < wanted.size(); ++k) {
    const TrappingPairSeparation& s = wanted[k];
    const auto& own = mPair.getSeparations();
    // The match is on the exact name, so a name that differs only in case counts as a new
    // separation and does not inherit the old conditions.
    auto found = std::find_if(own.begin(), own.end(),
                              [&](const TrappingPairSeparation& t) { return t.getName() == s.getName(); });
    if (found != own.end()) {
      if (result.addSeparation(s.getColor(), s.getName().c_str(), found->getFrom(), found->getTo(), found->getMix()) == 0)
        result.setItemIdAt(result.countSeparations() - 1, found->getItemId());
    } else {
      result.addSeparation(s.getName());
      result.setColorAt(k, s.getColor().cyan, s.getColor().magenta, s.getColor().yellow, s.getColor().black);
    }
  }
  mPair = result;
}

int TrappingPairElement::addSeparationToMatchedSeparations(const std::string& name)
{
  return mMatchedSeparations.addSeparation(name);
}

int TrappingPairElement::addSeparationToMatchedSeparations(const PGCMYKColor& color, const char* name,
                                                           const PGColorRange& from, const PGColorRange& to, int mix)
{
  return mMatchedSeparations.addSeparation(color, name, from, to, mix);
}

// TrappingPairList

TrappingPairList& TrappingPairList::operator=(const TrappingPairList& other)
{
  if (this != &other)
    setPairs(other);
  return *this;
}

void TrappingPairList::addEntry(const TrappingPair& pair)
{
  mElements.push_back(new TrappingPairElement(pair));
}

// The new pair takes names and colours from the first one, so the list keeps one set of
// separations, and its conditions are cleared. An empty list has no such model and gets a pair
// without separations.
void TrappingPairList::addDefaultEntry()
{
  if (mElements.empty()) {
    mElements.push_back(new TrappingPairElement());
    return;
  }
  TrappingPair pair(mElements.front().getPair());
  pair.reset();
  // The copy is a new item; with the IDs left in, its separations would pass for those of the
  // first pair.
  pair.forgetItemIds();
  addEntry(pair);
}

int TrappingPairList::modifyEntry(unsigned long i, const TrappingPair& pair)
{
  if (i >= mElements.size()) {
    VelSys::debug("trap definition entry lookup failed");
    return 1;
  }
  // The entry takes the new pair before the loop, which runs over it as well: there it finds the
  // ranges just assigned and keeps them, while the other entries keep theirs.
  mElements[i].getPair() = pair;
  for (TrappingPairElement& element : mElements)
    element.modifySeparations(TrappingPairElement(pair));
  return 0;
}

void TrappingPairList::DeleteEntry(unsigned long i)
{
  if (i >= mElements.size())
    return;
  mElements.erase(mElements.begin() + static_cast<long>(i));
}

void TrappingPairList::setPairs(const TrappingPairList& other)
{
  // All elements are copied before the swap, so if a copy throws, the list still has its old
  // pairs. The old elements are deleted with `copies` at the end.
  boost::ptr_vector<TrappingPairElement> copies;
  for (const TrappingPairElement& element : other.mElements)
    copies.push_back(new TrappingPairElement(element));
  mElements.swap(copies);
}

} // namespace TrappingPairs

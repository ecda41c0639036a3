#pragma once
// The trapping-pair definitions of the classic trapping step: per separation, the tint ranges
// on both sides of an edge and the mix of the trap colour. Tints, range bounds and mixes are
// percent times 256 (25600 is 100 %). Setters answer 0 or 1 and leave the object unchanged
// when they refuse; refusals go to the diagnostic output, an empty name to the user.
#include <boost/ptr_container/ptr_vector.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace VelSys {
class FileSpec;
}

namespace TrappingPairs {

constexpr unsigned short kFullTint = 25600;
// Mix codes: the separation takes no part in the mix; the whole pair is excluded.
constexpr unsigned short kMixDontCare = 25601;
constexpr unsigned short kMixExclude = 25602;

// A tint as the shortest percentage text that reads back as the same tint ("52.5", "0.5234375").
std::string PercentText(unsigned short tint);

class PGCMYKColor {
public:
  PGCMYKColor() = default;
  // Stored unchecked.
  PGCMYKColor(unsigned short c, unsigned short m, unsigned short y, unsigned short k);
  // Percentages, each rounded to percent times 256 and not clamped.
  PGCMYKColor(double c, double m, double y, double k);
  PGCMYKColor(const PGCMYKColor&) = default;
  PGCMYKColor& operator=(const PGCMYKColor&) = default;
  virtual ~PGCMYKColor() = default;

  bool operator==(const PGCMYKColor& other) const;
  bool operator!=(const PGCMYKColor& other) const { return !(*this == other); }

  // Every component at most 25600.
  bool isValid() const;
  // Each component lowered to 25600 when larger.
  void setCMYK(unsigned short c, unsigned short m, unsigned short y, unsigned short k);

  unsigned short cyan = 0;
  unsigned short magenta = 0;
  unsigned short yellow = 0;
  unsigned short black = 0;
};

class PGColorRange {
public:
  PGColorRange() = default;
  // Stored unchecked.
  PGColorRange(unsigned short from, unsigned short to);
  // Percentages, each clamped to 0..100.
  PGColorRange(double from, double to);
  PGColorRange(const PGColorRange&) = default;
  PGColorRange& operator=(const PGColorRange&) = default;
  virtual ~PGColorRange() = default;

  bool operator==(const PGColorRange& other) const;
  bool operator!=(const PGColorRange& other) const { return !(*this == other); }

  // The don't-care range, or both bounds at most 25600 and to not below from.
  bool isValid() const;
  bool isDontCare() const;
  bool inRange(unsigned short value) const;

  // "-" for don't care, "50.00" for one value, "10:52.50" for two bounds. 1 (and an empty
  // text) for a range that is not valid.
  int convertToString(std::string& out) const;
  // The text forms above (a leading "-" means don't care, whatever follows). 1 when a
  // two-bound text does not parse, 2 when a single value does not; the range is then unchanged.
  int convertToRange(const std::string& text);

  unsigned short from = 0;
  unsigned short to = 0;
};

// from 65534, to 65535: the separation takes any tint.
extern const PGColorRange cDontCareRange;
// All four components 25602: the mix colour of an excluded pair.
extern const PGCMYKColor cExcludeColor;

class TrappingPairSeparation {
public:
  // Colour 0, both ranges don't care, mix don't care.
  explicit TrappingPairSeparation(const std::string& name);
  // Stored unchecked.
  TrappingPairSeparation(const PGCMYKColor& color, const std::string& name, const PGColorRange& from,
                         const PGColorRange& to, unsigned short mix);
  TrappingPairSeparation(const TrappingPairSeparation&) = default;
  TrappingPairSeparation& operator=(const TrappingPairSeparation& other);
  virtual ~TrappingPairSeparation() = default;

  bool operator==(const TrappingPairSeparation& other) const;
  bool operator!=(const TrappingPairSeparation& other) const { return !(*this == other); }

  int setColor(const PGCMYKColor& color);
  int setName(const std::string& name);
  int setFrom(const PGColorRange& range);
  int setTo(const PGColorRange& range);
  int setMix(unsigned short mix);

  const PGCMYKColor& getColor() const { return mColor; }
  const std::string& getName() const { return mName; }
  const PGColorRange& getFrom() const { return mFrom; }
  const PGColorRange& getTo() const { return mTo; }
  unsigned short getMix() const { return mMix; }

  // Both ranges and the mix back to don't care; colour and name stay.
  void reset();
  bool isValid() const;
  bool isDontCare() const;

  // The stored item the separation was read as (StepKernel/ListItemIdentity.h); 0 for none.
  // Equality ignores it; an assignment takes it.
  uint64_t getItemId() const { return mItemId; }
  void setItemId(uint64_t id) { mItemId = id; }

private:
  uint64_t mItemId = 0;
  PGCMYKColor mColor;
  std::string mName;
  PGColorRange mFrom;
  PGColorRange mTo;
  unsigned short mMix;
};

// The separation conditions of one pair in display order; names unique ignoring case (only
// addSeparation checks). An index out of range makes a getter answer 1 and a setter report
// it and answer 1.
class TrappingPair {
public:
  TrappingPair() = default;
  TrappingPair(const TrappingPair&) = default;
  TrappingPair& operator=(const TrappingPair& other);
  virtual ~TrappingPair() = default;

  bool operator==(const TrappingPair& other) const { return mSeparations == other.mSeparations; }
  bool operator!=(const TrappingPair& other) const { return !(*this == other); }

  // 1, adding nothing, when the name exists ignoring case.
  int addSeparation(const std::string& name);
  // Appends a separation of that name without looking for it: for a caller that has made sure
  // no separation has the name, ignoring case (a reader, in time linear in the separations).
  void appendNamedSeparation(const std::string& name);
  // 1, adding nothing and reporting nothing, for an invalid colour or range, a mix above the
  // exclude code or a name that exists ignoring case.
  int addSeparation(const PGCMYKColor& color, const char* name, const PGColorRange& from, const PGColorRange& to,
                    int mix);
  int deleteSeparation(unsigned long i);
  void reset();
  void clear() { mSeparations.clear(); }

  unsigned long countSeparations() const { return mSeparations.size(); }
  const std::vector<TrappingPairSeparation>& getSeparations() const { return mSeparations; }

  int getColorAt(unsigned long i, PGCMYKColor& color) const;
  int getFromAt(unsigned long i, PGColorRange& range) const;
  int getToAt(unsigned long i, PGColorRange& range) const;
  int getMixAt(unsigned long i, unsigned short& mix) const;
  std::string getNameAt(unsigned long i) const;

  // Each component taken as its low 16 bits.
  int setColorAt(unsigned long i, int c, int m, int y, int k);
  int setNameAt(unsigned long i, const std::string& name);
  int setFromAt(unsigned long i, const PGColorRange& range);
  int setToAt(unsigned long i, const PGColorRange& range);
  int setMixAt(unsigned long i, unsigned short mix);

  bool separationIsValid(unsigned long i) const;
  bool separationIsDontCare(unsigned long i) const;
  // The separations stand for no stored item: a pair made from another is new.
  void forgetItemIds();
  // Nothing for an index out of range.
  void setItemIdAt(unsigned long i, uint64_t id);

  // The swatch colours: midpoints of the ranges, or the mixes, weighted by each separation's
  // colour; cExcludeColor when a separation excludes the pair.
  PGCMYKColor getFromColor() const;
  PGCMYKColor getToColor() const;
  PGCMYKColor getMixColor() const;

private:
  // The separation at i; null, after the report, when i is out of range.
  TrappingPairSeparation* SeparationToSet(unsigned long i);

  std::vector<TrappingPairSeparation> mSeparations;
};

class TrappingPairElement {
public:
  TrappingPairElement() = default;
  explicit TrappingPairElement(const TrappingPair& pair) : mPair(pair) {}
  TrappingPairElement(const TrappingPairElement&) = default;
  TrappingPairElement& operator=(const TrappingPairElement&) = default;
  virtual ~TrappingPairElement() = default;

  bool operator==(const TrappingPairElement& other) const;

  TrappingPair& getPair() { return mPair; }
  const TrappingPair& getPair() const { return mPair; }
  const TrappingPair& getMatchedSeparations() const { return mMatchedSeparations; }
  bool getFlag() const { return mFlag; }

  void resetContents() { mPair.reset(); }
  // The stored item the pair was read as (StepKernel/ListItemIdentity.h); 0 for a pair added.
  uint64_t getItemId() const { return mItemId; }
  void setItemId(uint64_t id) { mItemId = id; }
  // Gives this definition the separations, order and colours of `other`'s, keeping its own
  // ranges and mix for the names (compared exactly) it already had.
  void modifySeparations(const TrappingPairElement& other);
  int addSeparationToMatchedSeparations(const std::string& name);
  int addSeparationToMatchedSeparations(const PGCMYKColor& color, const char* name, const PGColorRange& from,
                                        const PGColorRange& to, int mix);

private:
  TrappingPair mPair;
  TrappingPair mMatchedSeparations;
  bool mFlag = false;
  uint64_t mItemId = 0;
};

class TrappingPairList {
public:
  TrappingPairList() = default;
  TrappingPairList(const TrappingPairList& other) { setPairs(other); }
  TrappingPairList& operator=(const TrappingPairList& other);
  virtual ~TrappingPairList() = default;

  bool operator==(const TrappingPairList& other) const { return mElements == other.mElements; }

  unsigned long size() const { return mElements.size(); }
  bool empty() const { return mElements.empty(); }
  TrappingPairElement& at(unsigned long i) { return mElements.at(i); }
  const TrappingPairElement& at(unsigned long i) const { return mElements.at(i); }

  void addEntry(const TrappingPair& pair);
  // An empty pair on an empty list, else the first pair's separations all reset.
  void addDefaultEntry();
  // Replaces pair i and gives every pair its separations; 1 when i is out of range.
  int modifyEntry(unsigned long i, const TrappingPair& pair);
  // A position out of range deletes nothing.
  void DeleteEntry(unsigned long i);
  void clear() { mElements.clear(); }
  // Deep copies of the other list's elements.
  void setPairs(const TrappingPairList& other);

  // The trapping-pair file. Each answers 0 on success and 1 on failure; a failure is shown to
  // the user. Saving replaces the file only when all of it was written. Loading and merging
  // change the list only when the whole file was read: loading replaces the list, merging
  // appends the file's definitions.
  int saveAsXML(const VelSys::FileSpec& file) const;
  int loadFromXML(const VelSys::FileSpec& file);
  int mergeFromXML(const VelSys::FileSpec& file);

private:
  boost::ptr_vector<TrappingPairElement> mElements;
};

} // namespace TrappingPairs

#pragma once
// The values of a shown step, as its editing instance writes its parameters, one "Preference"
// element per parameter, and where they differ from two references: the values the step's
// element holds and those it was read or last saved with.
//
// Writing them all costs time linear in what the step holds; that is done when the step is
// shown and again only where nothing narrower is sound. An update writes again what could have
// changed since: every parameter but the lists that know their touches
// (StepKernel::ListProperty::KnowsTouches), and of those what was touched, an item or the whole.
// A list whose shell (its attributes and part states) is as it was keeps its items in place, so
// an item written again is compared with the item at its position in each reference.
#include "StepKernel/ActivityParameterList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace StepKernel {
class ListProperty;
}
namespace Xml {
class Element;
}

class StepValues {
public:
  // One element per declared parameter, in declaration order; null for one that writes nothing.
  // Taken as a reference, values are not changed again: references share them.
  using Written = std::vector<std::shared_ptr<const Xml::Element>>;
  enum Reference { kInElement, kAsRead };

  // Nothing is written yet: WriteAll comes first.
  explicit StepValues(const StepKernel::ActivityParameterList& parameters);
  ~StepValues();
  StepValues(const StepValues&) = delete;
  StepValues& operator=(const StepValues&) = delete;

  // Writes every parameter and forgets the touches of the lists; compares with the references.
  void WriteAll();
  // Writes again what could have changed since the last writing, and compares only that.
  void Update();

  // The values now become the reference.
  void TakeReference(Reference which);
  // The values of the other reference become this one (shared, not copied).
  void CopyReference(Reference from, Reference to);
  // Values kept from an earlier showing of the step; compared once written.
  void SetReference(Reference which, Written values);
  // Hands the reference over; it is empty afterwards (and differs from anything written).
  Written ReleaseReference(Reference which);
  bool HasReference(Reference which) const { return mReferences[which].set; }
  // Whether the values written differ from the reference (true when there is none).
  bool Differs(Reference which) const;

private:
  struct Entry {
    const StepKernel::ActivityParameter* parameter;
    StepKernel::ListProperty* list = nullptr; // a list that knows its touches
    std::unique_ptr<Xml::Element> now;
    std::unique_ptr<Xml::Element> shell; // the list's attributes and part states as last written
  };
  // How an entry differs from a reference's: as a whole, or by the items at some positions
  // (a list whose element had the reference's attributes, part states and number of items when
  // it was compared whole; rows added at the end or taken from it since change its number).
  struct Difference {
    bool whole = false;
    bool byItem = false;
    std::unordered_set<int32_t> items; // below both numbers of items
    int32_t count = 0;     // of items written now, by item
    int32_t reference = 0; // of the reference's items, by item
    // By item: the items from this one on moved since an item before them was taken out and
    // are not compared yet (-1: none). They are while the numbers of items differ, which tell
    // the difference alone; once the numbers agree they are compared (Settle).
    int32_t unsettledFrom = -1;
    bool Any() const { return whole || !items.empty() || count != reference || unsettledFrom >= 0; }
  };
  struct Values {
    bool set = false;
    Written written;
    std::vector<Difference> differences;
  };

  void WriteEntry(Entry& entry);
  void CompareEntry(std::size_t index);
  void CompareEntry(std::size_t index, Values& reference);
  // False when the item cannot be placed: the caller writes the whole list.
  bool UpdateItem(std::size_t index, int32_t position);
  // The items from `from` on written again, as many as the list now writes; false as above.
  bool UpdateTail(std::size_t index, int32_t from);
  // The item at `position` taken out, those after it moved up; false as above.
  bool RemoveItem(std::size_t index, int32_t position);
  // Compares the items moved by removals once the numbers of items agree again.
  void Settle(std::size_t index);
  // The items from `from` on changed and `count` are written now: each reference's difference by
  // item forgets them and compares them, or, when they `moved`, leaves them to Settle.
  void ItemsChangedFrom(std::size_t index, int32_t from, int32_t count, bool moved);
  // Notes which items from `from` to before `to` differ from the reference's at their places.
  void CompareItems(std::size_t index, Values& reference, int32_t from, int32_t to);
  static int32_t ItemCount(const Entry& entry);

  std::vector<Entry> mEntries;
  std::array<Values, 2> mReferences;
};

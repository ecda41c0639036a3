#pragma once
// The identity of a stored list item from read to write. While a recorder lives on a thread,
// every list item read there from XML gets a new identity, which its datum carries
// (PWSDatum::GetItemId) and which the recorder notes with the element read; every item written
// there with an identity is noted with the element written. The editor pairs the two, so that
// what an item of the step carries goes with the item the operator kept, moved or edited.
// Without a recorder, reading and writing note nothing and cost nothing more.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Xml {
class Element;
}

namespace StepKernel {

class ListItemRecorder {
public:
  // Listens on this thread until it is destroyed; an outer recorder listens again afterwards.
  ListItemRecorder();
  ~ListItemRecorder();
  ListItemRecorder(const ListItemRecorder&) = delete;
  ListItemRecorder& operator=(const ListItemRecorder&) = delete;

  // The items read, in the order read: each one's identity with its element.
  std::vector<std::pair<uint64_t, const Xml::Element*>> GetRead() const;
  // The items written with an identity, in the order written.
  const std::vector<std::pair<uint64_t, const Xml::Element*>>& GetWritten() const { return mWritten; }
  // The item written last stands as `item` from now on (an equal element put in its place).
  void WrittenAs(const Xml::Element& item) { mWritten.back().second = &item; }

  // For the readers and writers of list items. A new identity for the item read from `item`
  // when a recorder listens on this thread, else 0.
  static uint64_t NoteRead(const Xml::Element& item);
  // That many items are about to be read (room for them, a list at a time).
  static void ExpectRead(std::size_t count);
  // Notes that `item` was written for the item of identity `id` (nothing for 0).
  static void NoteWritten(const Xml::Element& item, uint64_t id);

private:
  ListItemRecorder* mOuter;
  // The n-th item read has the identity mFirstId + n: a large list's items cost a pointer each.
  uint64_t mFirstId;
  std::vector<const Xml::Element*> mRead;
  std::vector<std::pair<uint64_t, const Xml::Element*>> mWritten;
};

} // namespace StepKernel

#pragma once
// The base of list parameters: rows held as a PWSList (usually of PWSRecords), described by a
// record-field table. It writes the value that SaveToPWSDatum makes (by default its own list
// part) as the list form, naming the record fields from the table, and reads that form back
// through ReadFromPWSDatum (by default into its own list part).
#include "StepKernel/BasicActionPreference.h"
#include "StepKernel/PWSDatum.h"

#include <cstdint>
#include <vector>

namespace StepKernel {

class ListProperty : public BasicActionPreference, public PWSList {
public:
  explicit ListProperty(const VelGen::PreferenceEntry* table = nullptr) : mPropertyNames(table) {}
  ~ListProperty() override;

  const VelGen::PreferenceEntry* GetPropertyNames() const override { return mPropertyNames; }
  void SetPropertyNames(const VelGen::PreferenceEntry* table) { mPropertyNames = table; }

  bool SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const override;
  bool ReadFromXml(const Xml::Element& element) override;
  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  // What of the value was touched since the last TakeTouches: the whole of it, or the items at
  // some positions (from 0, as the list stands when asked). An editor writes and compares only
  // that. A list that knows its touches (KnowsTouches) touches on every change of its value,
  // through any of its operations and any reference it hands out (a reference is for the
  // moment: what is changed through one kept past the next TakeTouches is not seen); any other
  // list answers that its whole was touched, every time.
  struct Touches {
    bool whole = false;
    std::vector<int32_t> items;
    // Rows added at or taken from the end: the rows from this one on are new (none, or as many
    // as CountWrittenItems tells); the items touched are before it. -1: no row changed.
    int32_t newFrom = -1;
    // Rows taken out, in the order they went, each at its position as the rows stood then: the
    // rows after it moved up by one. They went before the items and newFrom were placed.
    std::vector<int32_t> removed;
  };
  virtual bool KnowsTouches() const { return false; }
  // Answers what was touched and forgets it.
  virtual Touches TakeTouches();
  // The "Preference" element of the item at `position` (from 0) exactly as SaveToXml writes it
  // among its children. By default through the whole value (SaveToPWSDatum).
  virtual void WriteItemToXml(int32_t position, Xml::Element& item) const;
  // How many items SaveToXml writes; -1 when the list does not tell (it then touches the whole
  // whenever its rows change).
  virtual int32_t CountWrittenItems() const { return -1; }

  // While one lives on a thread, what is written there is written once and dropped with its
  // activity afterwards (a conversion): a list writing an item at a time may let go of each row
  // once it is written, so that the rows and the text written are not held whole side by side.
  class WrittenOnce {
  public:
    WrittenOnce();
    ~WrittenOnce();
    WrittenOnce(const WrittenOnce&) = delete;
    WrittenOnce& operator=(const WrittenOnce&) = delete;
    static bool IsOn();

  private:
    bool mOuter;
  };

  // While one lives on a thread and WrittenOnce is on, each item that a list writes an item at a
  // time is handed to it once written: it may put an equal element in the item's place.
  class ItemKeeper {
  public:
    ItemKeeper();
    virtual ~ItemKeeper();
    ItemKeeper(const ItemKeeper&) = delete;
    ItemKeeper& operator=(const ItemKeeper&) = delete;
    static ItemKeeper* Current();

    // Before an item is written.
    virtual void Writing() = 0;
    // The item just written is the last child of `list`.
    virtual void Written(Xml::Element& list) = 0;

  private:
    ItemKeeper* mOuter;
  };

protected:
  // Lets go of what the row at `position` holds for writing; called only while WrittenOnce is
  // on, once the row is written. The list is dropped afterwards, so it need not stay usable.
  virtual void ReleaseWrittenItem(int32_t) const {}
  // Writes the list form of `count` items one at a time through WriteItemToXml, as SaveToXml
  // writes them, without making the whole value first (and, while WrittenOnce is on, letting go
  // of each row once written and handing each item to the thread's ItemKeeper). For a list whose
  // SaveToPWSDatum makes
  // a copy of rows it keeps in another form.
  void WriteItemsToXml(Xml::Element& element, int32_t count) const;

  const VelGen::PreferenceEntry* mPropertyNames;
};

} // namespace StepKernel

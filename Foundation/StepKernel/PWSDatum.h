#pragma once
// The value tree that list parameters travel in: a datum is nothing, an integer, an
// enumeration (a four-character code), a boolean, a real, an 8-bit (UTF-8) or 16-bit text, a
// list of data or a record of data by four-character key. Copies are deep.
//
// A datum read as an item of a stored list may carry that item's identity
// (StepKernel/ListItemIdentity.h): copies keep it, so that the item the operator edits, moves or
// keeps is written back as the item it was read from; a datum made new has none.
#include "VelSys/FourCharCode.h"
#include "VelSys/Uni16String.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PWSList;
class PWSRecord;

class PWSDatum {
public:
  // Data types as GetDataType answers them. Both text widths answer 'TEXT'.
  static constexpr uint32_t kNone = VelSys::FourCC("null");
  static constexpr uint32_t kInteger = VelSys::FourCC("long");
  static constexpr uint32_t kEnumeration = VelSys::FourCC("enum");
  static constexpr uint32_t kBoolean = VelSys::FourCC("bool");
  static constexpr uint32_t kReal = VelSys::FourCC("doub");
  static constexpr uint32_t kText = VelSys::FourCC("TEXT");
  static constexpr uint32_t kList = VelSys::FourCC("list");
  static constexpr uint32_t kRecord = VelSys::FourCC("reco");

  PWSDatum();
  PWSDatum(int value);
  // An unsigned value is a four-character code: an enumeration.
  PWSDatum(unsigned code);
  PWSDatum(bool value);
  PWSDatum(double value);
  PWSDatum(const char* text);
  PWSDatum(const std::string& text);
  PWSDatum(std::string&& text);
  PWSDatum(const Uni16String& text);
  PWSDatum(const PWSDatum& other);
  PWSDatum& operator=(const PWSDatum& other);
  // A datum moved from is left of its type, without text, items or fields.
  PWSDatum(PWSDatum&& other) noexcept;
  PWSDatum& operator=(PWSDatum&& other) noexcept;
  virtual ~PWSDatum();

  static PWSDatum MakeEnumeration(uint32_t code);

  uint32_t GetDataType() const { return mType; }
  bool IsNone() const { return mType == kNone; }
  bool IsUni16Text() const { return mType == kText && mWide; }

  // Back to the empty state of the kind: nothing for a datum, an empty list for a list, an
  // empty record for a record.
  virtual void Reinitialise();
  // A deep copy into `target`.
  void Duplicate(PWSDatum& target) const { target = *this; }

  // The identity of the stored list item this datum was read as; 0 for none. Equality ignores it.
  uint64_t GetItemId() const { return mItemId; }
  void SetItemId(uint64_t id) { mItemId = id; }
  // Drops the identity of this datum and of every item and field within it: a row the operator
  // copies is a new row, which carries nothing of the one it was copied from.
  void ForgetItemIds();

  // Numbers convert among integer, enumeration, boolean and real (reals truncate toward zero
  // and saturate); texts and containers answer 0 or false.
  int32_t GetInteger() const;
  uint32_t GetEnumeration() const { return static_cast<uint32_t>(GetInteger()); }
  uint32_t GetEnum() const { return GetEnumeration(); }
  bool GetBool() const { return GetInteger() != 0 || (mType == kReal && mReal != 0); }
  double GetDouble() const;
  // The text of a text datum in the asked width; empty for anything else.
  std::string GetString() const;
  Uni16String GetUni16String() const;
  void GetString(std::string& text) const { text = GetString(); }
  void GetString(Uni16String& text) const { text = GetUni16String(); }

  // Structural equality: same type, same width of text, same values (reals bit for bit),
  // same items and fields in the same order.
  bool operator==(const PWSDatum& other) const;
  bool operator!=(const PWSDatum& other) const { return !(*this == other); }

  // The items of a list and the fields of a record, for readers that hold a plain datum.
  int32_t CountListItems() const { return mType == kList ? static_cast<int32_t>(mItems.size()) : 0; }
  // From 1; null outside the range.
  const PWSDatum* GetListItem(int32_t index) const;
  // The items of a list moved out, leaving it empty; none for a datum that is not a list.
  std::vector<PWSDatum> TakeListItems();
  // Out of line: the field type is complete only in the source file.
  int32_t CountRecordKeys() const;
  // From 1; 0 outside the range.
  uint32_t GetRecordKeyAt(int32_t index) const;
  // Null when the key is absent.
  const PWSDatum* GetRecordValue(uint32_t key) const;
  // The value of the field at position index (from 1); null outside the range.
  const PWSDatum* GetRecordValueAt(int32_t index) const;

protected:
  struct Field;
  void MakeList();
  void MakeRecord();

  uint32_t mType = kNone;
  bool mWide = false;
  uint64_t mItemId = 0;
  int32_t mInteger = 0; // integer, enumeration and boolean
  double mReal = 0;
  std::string mText;
  Uni16String mText16;
  std::vector<PWSDatum> mItems; // list
  std::vector<Field> mFields;   // record, in the order the keys were first set

  friend class PWSList;
  friend class PWSRecord;
};

struct PWSDatum::Field {
  // Spelled out so that emplace_back(key) also compiles where aggregates take no parentheses.
  explicit Field(uint32_t fieldKey) : key(fieldKey) {}
  Field(uint32_t fieldKey, const PWSDatum& fieldValue) : key(fieldKey), value(fieldValue) {}
  Field(uint32_t fieldKey, PWSDatum&& fieldValue) : key(fieldKey), value(std::move(fieldValue)) {}

  uint32_t key;
  PWSDatum value;
};

// A datum used as a list. Made empty, it is an empty list; made from another datum it is a
// copy of that datum, whatever its type (GetDataType then tells whether it is a list).
class PWSList : public PWSDatum {
public:
  PWSList();
  PWSList(const PWSDatum& datum) : PWSDatum(datum) {}
  PWSList& operator=(const PWSDatum& datum);

  void Reinitialise() override { Initialise(); }
  // An empty list.
  void Initialise();

  // 0 for a datum that is not a list.
  int32_t CountItems() const;
  // Items count from 1. False, with `item` emptied, outside 1..CountItems.
  bool GetItem(int32_t index, PWSDatum& item) const;
  // The item itself; null outside the range.
  const PWSDatum* GetItem(int32_t index) const;
  // Turns a datum that is not a list into an empty list first.
  void AppendItem(const PWSDatum& item);
  void AppendItem(PWSDatum&& item);
  // Room for `count` items in all, for a reader that knows how many it appends.
  void ReserveItems(std::size_t count);
};

// A datum used as a record of data by four-character key.
class PWSRecord : public PWSDatum {
public:
  PWSRecord();
  PWSRecord(const PWSDatum& datum) : PWSDatum(datum) {}
  PWSRecord(PWSDatum&& datum) : PWSDatum(std::move(datum)) {}
  PWSRecord& operator=(const PWSDatum& datum);

  void Reinitialise() override;

  // Replaces the value of a key already set in its place; a new key goes to the end. Turns
  // a datum that is not a record into an empty record first.
  void SetKey(uint32_t key, const PWSDatum& value);
  // Appends a field whose key the caller knows to be absent, without the search SetKey makes.
  void AppendNewKey(uint32_t key, PWSDatum&& value);
  // For a reader that reads the fields in place: room for `count` fields in all; a field of a
  // key the caller knows to be absent appended empty, its value answered to be read into; the
  // value of the field at position index (from 1, in the range) to change in place; and the
  // last field taken off again.
  void ReserveKeys(std::size_t count);
  PWSDatum& AppendNewKey(uint32_t key);
  PWSDatum& ValueAt(int32_t index);
  void RemoveLastKey();
  // False, with `value` emptied (no text, 0), when the key is absent.
  bool GetKey(uint32_t key, PWSDatum& value) const;
  const PWSDatum* GetKey(uint32_t key) const;
  bool HasKey(uint32_t key) const { return GetKey(key) != nullptr; }
  bool RemoveKey(uint32_t key);

  int32_t CountKeys() const;
  // The key at position index (from 1); 0 outside the range.
  uint32_t GetKeyAt(int32_t index) const;
};

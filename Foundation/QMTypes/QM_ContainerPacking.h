/*
 * Gives the containers one wire form and one text form, for named entries and for plain sequences
 * of QM_TAny. Packing writes a count and then the entries in order, and unpacking reads exactly
 * that back, so each pair of functions must change together.
 */
#pragma once
// Packing and printing shared by the containers of the library.
#include "QMTypes/QM_NamedEntries.h"
#include <ostream>

namespace QM_Detail {

// Two entries a and b go out as count 2, key a, value a, key b, value b.
inline void PackNamed(QM_IPacking& packer, const NamedEntries& entries) {
  packer.PackCount(entries.Size());
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    packer.PackString(entries.At(i).first.str());
    entries.At(i).second.QM_Pack(packer);
  }
}

inline void UnpackNamed(QM_IUnpacking& unpacker, NamedEntries& entries) {
  // Reading into a local leaves the caller's entries untouched when the unpacker raises halfway.
  NamedEntries read;
  const std::size_t count = unpacker.UnpackCount();
  for (std::size_t i = 0; i < count; ++i) {
    QM_TString key(unpacker.UnpackString());
    QM_TAny value;
    value.QM_Unpack(unpacker);
    read.Insert(key, value);
  }
  entries = std::move(read);
}

template <class Sequence>
void PackSequence(QM_IPacking& packer, const Sequence& values) {
  packer.PackCount(values.size());
  for (const QM_TAny& value : values)
    value.QM_Pack(packer);
}

template <class Sequence>
void UnpackSequence(QM_IUnpacking& unpacker, Sequence& values) {
  Sequence read;
  const std::size_t count = unpacker.UnpackCount();
  // The count comes from the input, so nothing is reserved from it; a count larger than the data
  // ends in an exception at the first missing element.
  for (std::size_t i = 0; i < count; ++i) {
    read.emplace_back();
    read.back().QM_Unpack(unpacker);
  }
  values = std::move(read);
}

template <class Sequence>
bool SameSequence(const Sequence& a, const Sequence& b) {
  // Comparing sizes first keeps b[i] within range below.
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!a[i].QM_IsIdent(b[i]))
      return false;
  return true;
}

inline void PrintNamed(std::ostream& stream, const NamedEntries& entries) {
  stream << '{';
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    stream << (i ? ", " : "") << entries.At(i).first.str() << ": ";
    entries.At(i).second.PrintOn(stream);
  }
  stream << '}';
}

template <class Sequence>
void PrintSequence(std::ostream& stream, const Sequence& values) {
  stream << '[';
  bool first = true;
  for (const QM_TAny& value : values) {
    stream << (first ? "" : ", ");
    value.PrintOn(stream);
    first = false;
  }
  stream << ']';
}

} // namespace QM_Detail

#pragma once
// One attribute of an element: its name and its value.
#include "VelXml/DataHolder.h"
#include "VelXml/InPlace.h"
#include <string>

namespace Xml {

class Attribute {
public:
  Attribute(std::string name, DataHolder value) : mName(std::move(name)), mValue(std::move(value)) {}
  explicit Attribute(Detail::InPlace) {}

  const std::string& getName() const { return mName; }
  const DataHolder& getValue() const { return mValue; }
  DataHolder& getValue() { return mValue; }
  void setValue(DataHolder value) { mValue = std::move(value); }

  bool operator==(const Attribute& other) const { return mName == other.mName && mValue == other.mValue; }

private:
  friend class Detail::TreeAccess;

  std::string mName;
  DataHolder mValue;
};

} // namespace Xml

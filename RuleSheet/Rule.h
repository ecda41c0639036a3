#pragma once
// A trapping rule: from which inks to which inks, with its ordered exceptions.
#include "RuleSheet/Exception.h"
#include "RuleSheet/Ink.h"
#include <vector>

namespace RuleSheets {

class Rule {
public:
  using ExceptionList = std::vector<Exception>;
  using const_exception_iterator = ExceptionList::const_iterator;

  // Any colour to any colour, with one automatic trapping exception.
  Rule();

  const Ink& GetFromInk() const { return mFromInk; }
  void SetFromInk(const Ink& ink) { mFromInk = ink; }
  const Ink& GetToInk() const { return mToInk; }
  void SetToInk(const Ink& ink) { mToInk = ink; }

  const_exception_iterator ExceptionsBegin() const { return mExceptions.begin(); }
  const_exception_iterator ExceptionsEnd() const { return mExceptions.end(); }
  template <class Iterator> void AssignExceptions(Iterator first, Iterator last) { mExceptions.assign(first, last); }

  bool operator==(const Rule& other) const;
  bool operator!=(const Rule& other) const { return !(*this == other); }

private:
  friend class boost::serialization::access;
  template <class Archive> void serialize(Archive& archive, unsigned int version);

  Ink mFromInk;
  Ink mToInk;
  ExceptionList mExceptions;
};

} // namespace RuleSheets

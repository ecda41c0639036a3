/*
 * Wraps a bool, a long long and a double as middleware objects that can be packed, cloned,
 * compared and printed. Each class holds one value, set by its constructor, by assignment or by
 * unpacking, and read through Value().
 */
#pragma once
// The scalar values a QM_TAny holds: booleans, signed 64-bit integers and doubles.
#include "QMTypes/QM_TString.h"

class QM_TBool : public QM_TObject, public virtual QM_IHashable, public virtual QM_IPrintable {
  QM_VALUE_CLASS_MEMBERS(QM_TBool)
public:
  // Not explicit, so a plain bool converts by itself; so does anything that converts to bool in
  // one standard step, such as a pointer.
  QM_TBool(bool value = false) : m_value(value) {}
  QM_TBool(const QM_TBool& other) : QM_TObject(other), m_value(other.m_value) {}
  QM_TBool& operator=(const QM_TBool& other) { m_value = other.m_value; return *this; }
  ~QM_TBool() override;
  bool Value() const { return m_value; }
  // QM_TBool alone converts back implicitly; the other two need Value().
  operator bool() const { return m_value; }
  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  bool m_value;
};

class QM_TInteger : public QM_TObject, public virtual QM_IHashable, public virtual QM_IPrintable {
  QM_VALUE_CLASS_MEMBERS(QM_TInteger)
public:
  QM_TInteger(long long value = 0) : m_value(value) {}
  QM_TInteger(const QM_TInteger& other) : QM_TObject(other), m_value(other.m_value) {}
  QM_TInteger& operator=(const QM_TInteger& other) { m_value = other.m_value; return *this; }
  ~QM_TInteger() override;
  long long Value() const { return m_value; }
  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  // Has no initializer of its own, so each constructor must set it.
  long long m_value;
};

class QM_TReal : public QM_TObject, public virtual QM_IHashable, public virtual QM_IPrintable {
  QM_VALUE_CLASS_MEMBERS(QM_TReal)
public:
  // An integer argument is converted to double, which is exact only up to 2^53 in general:
  // 9007199254740993 becomes 9007199254740992. Use QM_TInteger where every digit counts.
  QM_TReal(double value = 0) : m_value(value) {}
  QM_TReal(const QM_TReal& other) : QM_TObject(other), m_value(other.m_value) {}
  QM_TReal& operator=(const QM_TReal& other) { m_value = other.m_value; return *this; }
  ~QM_TReal() override;
  double Value() const { return m_value; }
  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  double m_value;
};

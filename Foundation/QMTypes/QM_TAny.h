#pragma once
// A value of any packable class, or nothing. Copies are deep.
#include "QMTypes/QM_TString.h"
#include <memory>

class QM_TAny : public QM_TObject,
                public virtual QM_IHashable,
                public virtual QM_IPrintable,
                public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TAny)
public:
  QM_TAny();
  // A copy of the value (QM_Clone).
  QM_TAny(const QM_IPackable& value);
  // Takes the value; null makes an empty any.
  explicit QM_TAny(std::unique_ptr<QM_IPackable> value);
  // Scalars are held as QM_TBool, QM_TInteger and QM_TReal, texts as QM_TString.
  QM_TAny(bool value);
  QM_TAny(unsigned char value);
  QM_TAny(unsigned short value);
  QM_TAny(int value);
  QM_TAny(unsigned int value);
  QM_TAny(long value);
  QM_TAny(long long value);
  // Raises QM_EIllegalCastFromAny above the largest signed 64-bit value.
  QM_TAny(unsigned long value);
  QM_TAny(unsigned long long value);
  QM_TAny(double value);
  QM_TAny(const char* text);
  QM_TAny(const QM_TAny& other);
  QM_TAny(QM_TAny&& other) noexcept;
  QM_TAny& operator=(const QM_TAny& other);
  QM_TAny& operator=(QM_TAny&& other) noexcept;
  ~QM_TAny() override;

  static bool QM_Initialize();

  bool IsEmpty() const { return !m_value; }
  // The held value, or null.
  const QM_IPackable* Value() const { return m_value.get(); }
  QM_IPackable* Value() { return m_value.get(); }
  // The class name of the held value, or "" when empty.
  const char* TypeName() const;
  // "QM_TAny" gives the any itself; any other name the held value's cast by that name.
  // Raises QM_EIllegalCastFromAny when that is null.
  void* DynamicCast(const char* className, const char* file, int line) const;

  // The held value read as a number or a boolean; QM_EIllegalCastFromAny when it is not one or
  // does not fit.
  operator unsigned short() const;
  bool AsBool() const;
  long long AsInteger() const;
  double AsReal() const;
  const QM_TString& AsString() const;

  bool operator==(const QM_TAny& other) const { return QM_IsIdent(other); }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  std::unique_ptr<QM_IPackable> m_value;
};

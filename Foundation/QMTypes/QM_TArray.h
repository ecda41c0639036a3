/*
 * Declares a growable array of QM_TAny with int indexes, as a value class that can be packed,
 * iterated and printed. Elements enter by copy, and the array owns them.
 */
#pragma once
// An indexed sequence of values.
#include "QMTypes/QM_TAny.h"
#include <vector>

class QM_TArray : public QM_TObject,
                  public virtual QM_IPackable,
                  public virtual QM_IIteratable,
                  public virtual QM_IPrintable,
                  public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TArray)
public:
  QM_TArray() = default;
  QM_TArray(const QM_TArray& other) : QM_TObject(other), m_values(other.m_values) {}
  QM_TArray& operator=(const QM_TArray& other);
  ~QM_TArray() override;

  static bool QM_Initialize();

  // An int, to match the index type of operator[].
  int Size() const { return static_cast<int>(m_values.size()); }
  bool IsEmpty() const { return m_values.empty(); }
  // QM_EOutOfBoundsOfArray outside 0 to Size() - 1.
  const QM_TAny& operator[](int index) const;
  // The reference lets the caller change the element in place. Adding a value may reallocate the
  // vector, and Clear empties it, so do not keep the reference across either.
  QM_TAny& operator[](int index);
  void Add(const QM_TAny& value) { m_values.push_back(value); }
  // Does the same as Add.
  void Append(const QM_TAny& value) { m_values.push_back(value); }
  void Clear() { m_values.clear(); }

  bool operator==(const QM_TArray& other) const;

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  std::vector<QM_TAny> m_values;
};

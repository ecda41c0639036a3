#pragma once
// An ordered list of values with both ends open.
#include "QMTypes/QM_TAny.h"
#include <deque>

class QM_TList : public QM_TObject,
                 public virtual QM_IPackable,
                 public virtual QM_IIteratable,
                 public virtual QM_IPrintable,
                 public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TList)
public:
  QM_TList() = default;
  QM_TList(const QM_TList& other) : QM_TObject(other), m_values(other.m_values) {}
  QM_TList& operator=(const QM_TList& other);
  ~QM_TList() override;

  static bool QM_Initialize();

  std::size_t Entries() const { return m_values.size(); }
  bool IsEmpty() const { return m_values.empty(); }
  // QM_EOutOfBoundsOfList outside 0 to Entries() - 1.
  const QM_TAny& operator[](std::size_t index) const;
  QM_TAny& operator[](std::size_t index);
  void AddAtHead(const QM_TAny& value) { m_values.push_front(value); }
  void AddAtTail(const QM_TAny& value) { m_values.push_back(value); }
  void Append(const QM_TAny& value) { m_values.push_back(value); }
  // QM_EOutOfBoundsOfList when the list is empty.
  const QM_TAny& Head() const;
  const QM_TAny& Tail() const;
  // Removes the first (last) value and answers it; QM_EOutOfBoundsOfList when empty.
  QM_TAny RemAtHead();
  QM_TAny RemAtTail();
  void Clear() { m_values.clear(); }

  bool operator==(const QM_TList& other) const;

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  std::deque<QM_TAny> m_values;
};

#pragma once
// A query filter of the server's database: two texts, two arrays and a value, with a negation.
// The program builds none itself; the class is registered so the middleware knows it by name.
#include "QMTypes/QM_TAny.h"
#include "QMTypes/QM_TArray.h"
#include "QMTypes/QM_TString.h"

#include <cstdint>

class DB_TFilter : public QM_TObject, public virtual QM_IPackable {
  QM_VALUE_CLASS_MEMBERS(DB_TFilter)
public:
  // The kind of every filter made from values.
  static constexpr std::int8_t kValueFilter = 2;

  DB_TFilter() = default;
  DB_TFilter(const QM_TString& firstText, const QM_TString& secondText, const QM_TArray& firstArray,
             const QM_TArray& secondArray);
  DB_TFilter(const DB_TFilter& other) = default;
  DB_TFilter& operator=(const DB_TFilter& other) = default;
  ~DB_TFilter() override;

  static bool QM_Initialize();

  void SetNegation(bool negation) { m_negation = negation; }

  std::int8_t Kind() const { return m_kind; }
  bool Negation() const { return m_negation; }
  bool SecondFlag() const { return m_secondFlag; }
  const QM_TString& FirstText() const { return m_firstText; }
  const QM_TString& SecondText() const { return m_secondText; }
  const QM_TArray& FirstArray() const { return m_firstArray; }
  const QM_TArray& SecondArray() const { return m_secondArray; }

  const void* QM_MostDerivedObject() const override;
  QM_PACKABLE_MEMBERS

private:
  // A default-made filter (the registry's create function) starts from zero values so that
  // packing it never reads indeterminate bytes.
  std::int8_t m_kind = 0;
  QM_TString m_firstText;
  QM_TString m_secondText;
  QM_TArray m_firstArray;
  QM_TArray m_secondArray;
  QM_TAny m_value;
  bool m_negation = false;
  bool m_secondFlag = false;
};

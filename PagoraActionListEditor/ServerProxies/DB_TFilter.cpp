#include "ServerProxies/DB_TFilter.h"

#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(DB_TFilter, &DB_TFilter::QM_Initialize, QM_IPackable)

DB_TFilter::DB_TFilter(const QM_TString& firstText, const QM_TString& secondText,
                       const QM_TArray& firstArray, const QM_TArray& secondArray)
  : m_kind(kValueFilter), m_firstText(firstText), m_secondText(secondText),
    m_firstArray(firstArray), m_secondArray(secondArray)
{
}

DB_TFilter::~DB_TFilter() = default;

bool DB_TFilter::QM_Initialize()
{
  return true;
}

const void* DB_TFilter::QM_MostDerivedObject() const
{
  return this;
}

// The wire form: kind, the five values, then the two flags; no class section of its own.
void DB_TFilter::QM_Pack(QM_IPacking& packer) const
{
  packer.PackInt(m_kind);
  packer.PackObject(m_firstText);
  packer.PackObject(m_secondText);
  packer.PackObject(m_firstArray);
  packer.PackObject(m_secondArray);
  packer.PackObject(m_value);
  packer.PackBool(m_negation);
  packer.PackBool(m_secondFlag);
}

// The mirror of QM_Pack, so that a filter read from a stream leaves the stream where the next
// value starts.
void DB_TFilter::QM_Unpack(QM_IUnpacking& unpacker)
{
  DB_TFilter read;
  const long long kind = unpacker.UnpackInt();
  unpacker.UnpackObject(read.m_firstText);
  unpacker.UnpackObject(read.m_secondText);
  unpacker.UnpackObject(read.m_firstArray);
  unpacker.UnpackObject(read.m_secondArray);
  unpacker.UnpackObject(read.m_value);
  read.m_negation = unpacker.UnpackBool();
  read.m_secondFlag = unpacker.UnpackBool();
  read.m_kind = static_cast<std::int8_t>(kind);
  *this = read;
}

// A clone is made from the texts and arrays (so of the value kind, with an empty value) and
// keeps both flags.
QM_IPackable* DB_TFilter::QM_Clone(void*) const
{
  auto* copy = new DB_TFilter(m_firstText, m_secondText, m_firstArray, m_secondArray);
  copy->m_negation = m_negation;
  copy->m_secondFlag = m_secondFlag;
  return copy;
}

bool DB_TFilter::QM_IsIdent(const QM_IPackable&) const
{
  return false;
}

/*
 * Implements the tree as a thin layer over its named entries: packing, unpacking and printing pass
 * them to shared helpers, while the look-ups turn a missing or unsuitable member into an
 * exception.
 */
#include "QMTypes/QM_TTree.h"
#include "QMTypes/QM_ContainerPacking.h"
#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_ValueClass.h"

QM_DEFINE_VALUE_CLASS(QM_TTree, &QM_TTree::QM_Initialize, QM_IPackable, QM_IIteratable,
                      QM_IPrintable, QM_IHumanReadable)

QM_TTree& QM_TTree::operator=(const QM_TTree& other) {
  m_entries = other.m_entries;
  return *this;
}

QM_TTree::~QM_TTree() = default;

bool QM_TTree::QM_Initialize() { return true; }

// Serves const trees only; on a non-const tree the overload in the header runs and calls Access
// instead of raising.
const QM_TAny& QM_TTree::operator[](const QM_TString& key) const {
  if (const QM_TAny* value = m_entries.Find(key.str()))
    return *value;
  QM_RAISE("QM_ENoMatchingTreeKey", QM_TString("no member \"" + key.str() + "\" in the tree"));
}

const QM_TTree& QM_TTree::Subtree(const QM_TString& key) const {
  // This method is const, so the raising overload is chosen and a missing key is reported before
  // the type is looked at.
  const QM_TAny& value = (*this)[key];
  // A null value fails the cast just as a leaf does.
  if (const auto* tree = dynamic_cast<const QM_TTree*>(value.Value()))
    return *tree;
  QM_RAISE("QM_EEntryIsNotASubtree", QM_TString("the member \"" + key.str() + "\" is not a tree"));
}

void QM_TTree::QM_Pack(QM_IPacking& packer) const { QM_Detail::PackNamed(packer, m_entries); }

void QM_TTree::QM_Unpack(QM_IUnpacking& unpacker) { QM_Detail::UnpackNamed(unpacker, m_entries); }

QM_IPackable* QM_TTree::QM_Clone(void*) const { return new QM_TTree(*this); }

bool QM_TTree::QM_IsIdent(const QM_IPackable& other) const {
  const auto* tree = dynamic_cast<const QM_TTree*>(&other);
  return tree && *tree == *this;
}

void QM_TTree::PrintOn(std::ostream& stream) const { QM_Detail::PrintNamed(stream, m_entries); }

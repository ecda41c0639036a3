/*
 * Describes a listing entry by URL, kind and size, set together at construction, by assignment or
 * by unpacking, and otherwise read-only to callers.
 */
#pragma once
// One entry of a server folder listing.
#include "QMTypes/QM_TURL.h"

class QM_TFileInfo : public QM_TObject,
                     public virtual QM_IPackable,
                     public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TFileInfo)
public:
  // QM_Pack writes these numbers, so changing one changes the meaning of data already packed.
  enum Kind : int { kFolder = 0, kFile = 1, kOther = 2 };

  QM_TFileInfo() = default;
  // The kind is stored as given; the mapping of unknown kinds to kOther happens in QM_Unpack.
  QM_TFileInfo(const QM_TURL& url, int kind, unsigned long long size = 0)
      : m_url(url), m_kind(kind), m_size(size) {}
  QM_TFileInfo(const QM_TFileInfo& other);
  QM_TFileInfo& operator=(const QM_TFileInfo& other);
  ~QM_TFileInfo() override;

  static bool QM_Initialize();

  const QM_TURL& GetURL() const { return m_url; }
  // 0 for a folder.
  int GetKind() const { return m_kind; }
  bool IsFolder() const { return m_kind == kFolder; }
  unsigned long long GetSize() const { return m_size; }

  QM_PACKABLE_MEMBERS

private:
  QM_TURL m_url;
  int m_kind = kFile;
  unsigned long long m_size = 0;
};

/*
 * Wraps a string as its own value type, so that a URL can be told from plain text when packed,
 * compared or cast by name; the text is kept as given, with no parsing.
 */
#pragma once
// A URL, held as its text ("file:///jobs/a", "smb://server/share/folder").
#include "QMTypes/QM_TString.h"

class QM_TURL : public QM_TObject,
                public virtual QM_IHashable,
                public virtual QM_IPrintable,
                public virtual QM_IScanable,
                public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TURL)
public:
  QM_TURL() = default;
  // Explicit, so a plain string does not turn into a URL unasked, while the conversion back to
  // text below is implicit.
  explicit QM_TURL(const QM_TString& text) : m_text(text) {}
  QM_TURL(const QM_TURL& other) : QM_TObject(other), m_text(other.m_text) {}
  QM_TURL& operator=(const QM_TURL& other);
  ~QM_TURL() override;

  static bool QM_Initialize();

  const QM_TString& GetText() const { return m_text; }
  // The text form.
  operator QM_TString() const { return m_text; }
  void SetText(const QM_TString& text) { m_text = text; }
  bool operator==(const QM_TURL& other) const { return m_text == other.m_text; }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  QM_TString m_text;
};

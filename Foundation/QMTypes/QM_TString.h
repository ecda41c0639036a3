#pragma once
// UTF-8 text, the middleware's string value.
#include "QMTypes/QM_TObject.h"
#include <string>

// The four members of a packable value class.
#define QM_PACKABLE_MEMBERS                                                                        \
  void QM_Pack(QM_IPacking& packer) const override;                                                \
  void QM_Unpack(QM_IUnpacking& unpacker) override;                                                \
  QM_IPackable* QM_Clone(void* where) const override;                                              \
  bool QM_IsIdent(const QM_IPackable& other) const override;

class QM_TString : public QM_TObject,
                   public virtual QM_IHashable,
                   public virtual QM_IPrintable,
                   public virtual QM_IScanable,
                   public virtual QM_IHumanReadable {
  QM_VALUE_CLASS_MEMBERS(QM_TString)
public:
  static constexpr unsigned kWholeText = 0xFFFFFFFF;

  QM_TString() = default;
  // The first length bytes of the text, or all of it for kWholeText; null is empty.
  QM_TString(const char* text, unsigned length = kWholeText);
  QM_TString(const std::string& text) : m_text(text) {}
  QM_TString(const QM_TString& other) : QM_TObject(other), m_text(other.m_text) {}
  QM_TString(QM_TString&& other) noexcept : m_text(std::move(other.m_text)) {}
  QM_TString& operator=(const QM_TString& other);
  QM_TString& operator=(QM_TString&& other) noexcept;
  ~QM_TString() override;

  static bool QM_Initialize();

  const char* c_str() const { return m_text.c_str(); }
  // The text as wide characters (code points); invalid UTF-8 becomes U+FFFD.
  const wchar_t* wc_str() const;
  const std::string& str() const { return m_text; }
  std::size_t Length() const { return m_text.size(); }
  bool IsEmpty() const { return m_text.empty(); }

  QM_TString& operator+=(const QM_TString& other);
  QM_TString& operator+=(const char* text);
  bool operator==(const QM_TString& other) const { return m_text == other.m_text; }
  bool operator==(const char* text) const;
  bool operator<(const QM_TString& other) const { return m_text < other.m_text; }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  std::string m_text;
  mutable std::wstring m_wide;
};

/*
 * Holds a user name as a distinct value class that can be packed, printed and cast by name; the
 * name is stored as given, without checking its form.
 */
#pragma once
// Who is logged on: the user name as the server knows it ("joe@prepress1").
#include "QMTypes/QM_TString.h"

class QM_TUserInfo : public QM_TObject,
                     public virtual QM_IHashable,
                     public virtual QM_IHumanReadable,
                     public virtual QM_IPrintable {
  QM_VALUE_CLASS_MEMBERS(QM_TUserInfo)
public:
  QM_TUserInfo() = default;
  // Explicit, so that a plain string is not silently accepted where a user is expected.
  explicit QM_TUserInfo(const QM_TString& userName) : m_userName(userName) {}
  QM_TUserInfo(const QM_TUserInfo& other) : QM_TObject(other), m_userName(other.m_userName) {}
  QM_TUserInfo& operator=(const QM_TUserInfo& other);
  ~QM_TUserInfo() override;

  static bool QM_Initialize();

  const QM_TString& GetUserName() const { return m_userName; }
  void SetUserName(const QM_TString& userName) { m_userName = userName; }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  QM_TString m_userName;
};

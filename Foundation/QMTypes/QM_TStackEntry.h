/*
 * Declares a value that holds the function, file and line of a frame, set at construction and
 * changed afterwards only by assignment or unpacking. The getters return references into the
 * entry, so they last no longer than it does.
 */
#pragma once
// One frame of an exception's stack trace.
#include "QMTypes/QM_TString.h"

class QM_TStackEntry : public QM_TObject,
                       public virtual QM_IPackable,
                       public virtual QM_IPrintable {
  QM_VALUE_CLASS_MEMBERS(QM_TStackEntry)
public:
  QM_TStackEntry() = default;
  QM_TStackEntry(const QM_TString& function, const QM_TString& file, int line)
      : m_function(function), m_file(file), m_line(line) {}
  QM_TStackEntry(const QM_TStackEntry& other);
  QM_TStackEntry& operator=(const QM_TStackEntry& other);
  ~QM_TStackEntry() override;

  const QM_TString& GetFunction() const { return m_function; }
  const QM_TString& GetFile() const { return m_file; }
  int GetLine() const { return m_line; }

  QM_PACKABLE_MEMBERS
  void PrintOn(std::ostream& stream) const override;

private:
  QM_TString m_function;
  QM_TString m_file;
  int m_line = 0;
};

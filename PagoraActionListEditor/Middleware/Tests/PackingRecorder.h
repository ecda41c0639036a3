#pragma once
// A packer that records the calls it receives, so a test can check the class sections an object
// writes around its data.
#include "QMTypes/QM_Interfaces.h"

#include <string>
#include <vector>

class PackingRecorder : public QM_IPacking {
public:
  void QM_BeginClassSection(const char* className) override { calls.push_back(std::string("begin ") + className); }
  void QM_EndClassSection(const char* className) override { calls.push_back(std::string("end ") + className); }
  void PackBool(bool value) override { calls.push_back(value ? "bool true" : "bool false"); }
  void PackInt(long long value) override { calls.push_back("int " + std::to_string(value)); }
  void PackUnsigned(unsigned long long value) override { calls.push_back("unsigned " + std::to_string(value)); }
  void PackReal(double) override { calls.push_back("real"); }
  void PackCount(std::size_t count) override { calls.push_back("count " + std::to_string(count)); }
  void PackString(const char* text, std::size_t length) override
  {
    calls.push_back("string " + std::string(text, length));
  }
  using QM_IPacking::PackString;
  void PackBytes(const void*, std::size_t length) override { calls.push_back("bytes " + std::to_string(length)); }
  void PackObject(const QM_IPackable& object) override { calls.push_back(std::string("object ") + object.QM_PackTypeID()); }
  void PackNull() override { calls.push_back("null"); }

  // The section calls alone, in order.
  std::vector<std::string> Sections() const
  {
    std::vector<std::string> sections;
    for (const std::string& call : calls)
      if (call.rfind("begin ", 0) == 0 || call.rfind("end ", 0) == 0)
        sections.push_back(call);
    return sections;
  }
  // True when some data entry lies between the innermost begin and the first end.
  bool DataInsideInnermostSection() const
  {
    std::size_t lastBegin = 0;
    while (lastBegin < calls.size() && calls[lastBegin].rfind("begin ", 0) == 0)
      ++lastBegin;
    return lastBegin < calls.size() && calls[lastBegin].rfind("end ", 0) != 0;
  }

  std::vector<std::string> calls;
};

#pragma once
// A host look-up that notes every name it is asked for and finds none, so that no name leaves
// the machine. Installed for the object's life.
#include "QMTypes/QM_TSocket.h"

#include <mutex>
#include <netdb.h>
#include <set>
#include <string>
#include <vector>

class RecordingHostLookUp {
public:
  RecordingHostLookUp()
  {
    std::lock_guard<std::mutex> lock(sMutex);
    sNames.clear();
    QM_TSocket::SetHostLookUp(&LookUp);
  }
  ~RecordingHostLookUp() { QM_TSocket::SetHostLookUp(nullptr); }
  RecordingHostLookUp(const RecordingHostLookUp&) = delete;
  RecordingHostLookUp& operator=(const RecordingHostLookUp&) = delete;

  // The names asked for since the last call, each once.
  std::set<std::string> Take()
  {
    std::lock_guard<std::mutex> lock(sMutex);
    std::set<std::string> names(sNames.begin(), sNames.end());
    sNames.clear();
    return names;
  }

private:
  static int LookUp(const char* host, const char*, const addrinfo*, addrinfo**)
  {
    std::lock_guard<std::mutex> lock(sMutex);
    sNames.push_back(host ? host : "");
    return EAI_NONAME;
  }

  static inline std::mutex sMutex;
  static inline std::vector<std::string> sNames;
};

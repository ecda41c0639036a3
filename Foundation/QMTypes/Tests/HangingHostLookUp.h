#pragma once
// A host look-up that hangs until the test lets it go, as a name server that never answers.
// Installed for the object's life; Release, or the object's end, lets every look-up go, and
// those asked for later fail at once.
#include "QMTypes/QM_TSocket.h"
#include <condition_variable>
#include <mutex>
#include <netdb.h>

class HangingHostLookUp {
public:
  HangingHostLookUp() {
    std::lock_guard<std::mutex> lock(sMutex);
    sFree = false;
    sCalls = 0;
    QM_TSocket::SetHostLookUp(&LookUp);
  }
  ~HangingHostLookUp() {
    QM_TSocket::SetHostLookUp(nullptr);
    Release();
  }
  HangingHostLookUp(const HangingHostLookUp&) = delete;
  HangingHostLookUp& operator=(const HangingHostLookUp&) = delete;

  void Release() {
    std::lock_guard<std::mutex> lock(sMutex);
    sFree = true;
    sReleased.notify_all();
  }

  // Look-ups asked for so far.
  int Calls() const {
    std::lock_guard<std::mutex> lock(sMutex);
    return sCalls;
  }

private:
  static int LookUp(const char*, const char*, const addrinfo*, addrinfo**) {
    std::unique_lock<std::mutex> lock(sMutex);
    ++sCalls;
    sReleased.wait(lock, [] { return sFree; });
    return EAI_AGAIN;
  }

  static inline std::mutex sMutex;
  static inline std::condition_variable sReleased;
  static inline bool sFree = false;
  static inline int sCalls = 0;
};

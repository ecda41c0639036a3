#pragma once
// The workflow server's container service "Containerserver". Nothing is contacted until the
// first call; every call lets the middleware's exceptions through.
#include "QMTypes/QMM_TClient.h"

class QM_TDict;

class CW_TProxy {
public:
  // A null or empty server name takes the server from the environment variable "QM_SERVER"
  // when it is set.
  explicit CW_TProxy(const char* server);
  CW_TProxy(const CW_TProxy&) = delete;
  CW_TProxy& operator=(const CW_TProxy&) = delete;

  // The job containers: a dictionary of dictionaries ("Name", "URL", "status").
  QM_TDict GetJobContainers();

  // The server name that the proxy was made for, after the environment fallback.
  static std::string ResolveServer(const char* server);

private:
  QMM_TClient m_client;
};

#pragma once
// The workflow server's file-system service "CFS". Nothing is contacted until the first call;
// every call lets the middleware's exceptions through.
#include "QMTypes/QMM_TClient.h"

#include <string>

class QM_TString;

class CFS_TProxy {
public:
  // A null or empty server name takes the server from the environment variable "QM_SERVER"
  // when it is set. The server text is "host" or "host:port"; a port other than 0 overrides
  // the text's, and without either the middleware's default port is used.
  explicit CFS_TProxy(const char* server, int port = 0);
  CFS_TProxy(const CFS_TProxy&) = delete;
  CFS_TProxy& operator=(const CFS_TProxy&) = delete;

  // Expands a resource path of the server; the answer comes back as it came (a QM_TURL for a
  // folder).
  QM_TAny Expand(const QM_TString& path);
  // The name of the server's resource tree.
  QM_TString GetServerTreeName();
  // Reads a resource path of the server; the answer comes back as it came (a QM_TTree for a
  // resource folder). How the server uses the flag is its own.
  QM_TAny Get(const QM_TString& path, bool flag);

  // The server name that the proxy was made for, after the environment fallback.
  static std::string ResolveServer(const char* server);

private:
  QMM_TClient m_client;
};

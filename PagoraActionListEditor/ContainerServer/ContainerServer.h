#pragma once
// The workflow server's job containers and folders, as the server browser shows them: the
// process-wide container list, the listing of a server folder and the creation of a folder.
// The server is the one that the server manager names. No call lets an exception through.
#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"

#include <string>
#include <vector>

class QM_TURL;

struct ServerContainer {
  ServerContainer(const Uni16String& name, const VelSys::FileSpecURL& url, const Uni16String& status)
      : name(name), url(url), status(status)
  {
  }

  Uni16String name;
  VelSys::FileSpecURL url;
  Uni16String status;
};

// The containers of the last update, in the server's order.
extern std::vector<ServerContainer> gServerContainers;

// Refills gServerContainers; a failure keeps the containers read before it.
void ContainerServerUpdate();
// Empties gServerContainers when they were read from another server than `server`: nothing of
// a server named before is offered once another is named.
void ForgetServerContainersOfOtherServers(const std::string& server);

// Appends each entry of a server folder to `urls`, with true in `folderFlags` for a folder.
// A folder URL without path parts is the root: the containers of the last update, all folders,
// without a call. A failure keeps what was appended before it.
void GetFilesOnServer(std::vector<VelSys::FileSpecURL>& urls, std::vector<bool>& folderFlags,
                      const VelSys::FileSpecURL& folder, const std::string& pattern1,
                      const std::string& pattern2, int flag);

// Creates the folder `name` in `parent`; true when the server answered true.
bool CreateFolderOnServer(const VelSys::FileSpecURL& parent, const std::string& name);

// A folder URL as the file server takes it: a "file" URL without a trailing slash and with
// plain underscores for "%5f".
QM_TURL CreateQM_TURLFromPWSURL(const VelSys::FileSpecURL& url);

#pragma once
// The stand-in's file service "FileServer":
//   "Children" (folder URL, pattern, pattern, boolean, folders-only byte) answers the folder's
//              entries as a QM_TList of QM_TFileInfo; with the byte set only the folders. The
//              patterns are recorded, not applied. A folder the test did not fill is empty.
//   "CreateFolder" (parent URL, name) adds the folder and answers true; false for an empty
//              name, a name with '/', or a name the parent holds already.
// Folder URLs are compared as texts, as the client sends them: "file" URLs without a trailing
// slash. A new folder is listed as the server names its folders, the parent's "file" URL with
// the name and a trailing slash; other entries' URLs are whatever the test gave.
#include <string>
#include <vector>

namespace StandIn {

class WorkflowServer;

void InstallFileServerService(WorkflowServer& server);
// Appends an entry to the listing of `folder`.
void AddFolderEntry(WorkflowServer& server, const std::string& folder, const std::string& entryURL,
                    bool isFolder);
// The arguments of the last "Children" or "CreateFolder" call, as texts ("true", "0", ...).
std::vector<std::string> LastFileServerArguments(const WorkflowServer& server);

} // namespace StandIn

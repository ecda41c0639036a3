/*
 * Plays a file server from lists kept in the server's settings, one list for each folder text.
 * AddFolderEntry and CreateFolder append to a list and store it again, and Children reads it and
 * leaves out files when asked to. Both calls also write their arguments as texts to one further
 * setting, which LastFileServerArguments reads back. A created folder appears in its parent's list
 * only; its own list stays empty until something is added under its text.
 */
#include "Tools/WorkflowServerStandIn/Services/FileServerService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TArray.h"
#include "QMTypes/QM_TFileInfo.h"
#include "QMTypes/QM_TList.h"
#include "QMTypes/QM_TScalars.h"


namespace StandIn {

namespace {

const char* const kService = "FileServer";
const char* const kLastArgumentsSetting = "FileServer.LastArguments";

std::string ListingSetting(const std::string& folder)
{
  return "FileServer.Children:" + folder;
}

QM_TList Listing(const WorkflowServer& server, const std::string& folder)
{
  const QM_TAny listing = server.Setting(ListingSetting(folder));
  // The check comes before the cast because a folder without a setting yields an empty value, not
  // a list.
  return listing.IsEmpty() ? QM_TList() : QM_DYNAMIC_CAST(QM_TList, listing);
}

std::string ArgumentText(const QM_TAny& argument)
{
  const std::string type = argument.TypeName();
  if (type == "QM_TURL")
    return QM_DYNAMIC_CAST(QM_TURL, argument).GetText().str();
  if (type == "QM_TString")
    return argument.AsString().str();
  if (type == "QM_TBool")
    return argument.AsBool() ? "true" : "false";
  // Whatever is not a URL, text or boolean is read as an integer, so a folders-only byte of 0 is
  // recorded as "0".
  return std::to_string(argument.AsInteger());
}

void RecordArguments(Call& call)
{
  QM_TArray texts;
  for (const QM_TAny& argument : call.arguments)
    texts.Append(QM_TAny(QM_TString(ArgumentText(argument))));
  call.server.SetSetting(kLastArgumentsSetting, QM_TAny(texts));
}

std::string FolderText(const QM_TAny& argument)
{
  return QM_DYNAMIC_CAST(QM_TURL, argument).GetText().str();
}

QM_TAny Children(Call& call)
{
  if (call.arguments.size() != 5)
    QM_RAISE("QM_EException", QM_TString("Children takes five arguments"));
  // Done after the count check but before the work, so a call with a wrong number of arguments
  // leaves the previous record in place.
  RecordArguments(call);
  const bool foldersOnly = call.arguments[4].AsInteger() != 0;
  const QM_TList listing = Listing(call.server, FolderText(call.arguments[0]));
  QM_TList answer;
  for (std::size_t i = 0; i < listing.Entries(); ++i) {
    // The cast is reached only when folders alone are wanted; otherwise entries are passed on
    // unexamined.
    if (!foldersOnly || QM_DYNAMIC_CAST(QM_TFileInfo, listing[i]).IsFolder())
      answer.AddAtTail(listing[i]);
  }
  return QM_TAny(answer);
}

QM_TAny CreateFolder(Call& call)
{
  if (call.arguments.size() != 2)
    QM_RAISE("QM_EException", QM_TString("CreateFolder takes two arguments"));
  // Recorded before the name is checked, so a refused name can be read back as well.
  RecordArguments(call);
  const std::string parent = FolderText(call.arguments[0]);
  const std::string name = call.arguments[1].AsString().str();
  if (name.empty() || name.find('/') != std::string::npos)
    return QM_TAny(QM_TBool(false));
  const std::string url = parent + "/" + name + "/";
  QM_TList listing = Listing(call.server, parent);
  for (std::size_t i = 0; i < listing.Entries(); ++i) {
    if (QM_DYNAMIC_CAST(QM_TFileInfo, listing[i]).GetURL().GetText().str() == url)
      return QM_TAny(QM_TBool(false));
  }
  listing.AddAtTail(QM_TAny(QM_TFileInfo(QM_TURL(QM_TString(url)), QM_TFileInfo::kFolder)));
  // The entry was added to a local list, so the setting has to be written again for later calls to
  // see it.
  call.server.SetSetting(ListingSetting(parent), QM_TAny(listing));
  return QM_TAny(QM_TBool(true));
}

} // namespace

void InstallFileServerService(WorkflowServer& server)
{
  server.AddMethod(kService, "Children", &Children);
  server.AddMethod(kService, "CreateFolder", &CreateFolder);
}

void AddFolderEntry(WorkflowServer& server, const std::string& folder, const std::string& entryURL,
                    bool isFolder)
{
  // Does not look for duplicates: adding the same entry twice lists it twice.
  QM_TList listing = Listing(server, folder);
  listing.AddAtTail(QM_TAny(QM_TFileInfo(QM_TURL(QM_TString(entryURL)),
                                         isFolder ? QM_TFileInfo::kFolder : QM_TFileInfo::kFile)));
  server.SetSetting(ListingSetting(folder), QM_TAny(listing));
}

std::vector<std::string> LastFileServerArguments(const WorkflowServer& server)
{
  std::vector<std::string> texts;
  const QM_TAny recorded = server.Setting(kLastArgumentsSetting);
  if (recorded.IsEmpty())
    return texts;
  const QM_TArray& array = QM_DYNAMIC_CAST(QM_TArray, recorded);
  for (int i = 0; i < array.Size(); ++i)
    texts.push_back(array[i].AsString().str());
  return texts;
}

STANDIN_REGISTER_SERVICE(FileServer, &InstallFileServerService);

} // namespace StandIn

/*
 * Serves the list of ink books and their display names from one dictionary in the server's
 * settings, with the sample books standing in while nothing is set; both calls read it through
 * Books, so they agree on the same data.
 */
#include "Tools/WorkflowServerStandIn/Services/QmcmsService.h"

#include "Tools/WorkflowServerStandIn/WorkflowServer.h"

#include "QMTypes/QM_EException.h"
#include "QMTypes/QM_TArray.h"
#include "QMTypes/QM_TDict.h"

namespace StandIn {

namespace {

const char* const kService = "QMCMS";
const char* const kBooksSetting = "QMCMS.Books";   // internal name -> display name, in order

QM_TDict Books(const WorkflowServer& server)
{
  const QM_TAny books = server.Setting(kBooksSetting);
  if (!books.IsEmpty())
    return QM_DYNAMIC_CAST(QM_TDict, books);
  QM_TDict sample;
  // The internal name becomes the key and the display name the value, the same layout that
  // SetInkBooks stores.
  for (const InkBook& book : SampleInkBooks())
    sample.Insert(QM_TString(book.first), QM_TAny(QM_TString(book.second)));
  return sample;
}

QM_TAny GetListOfBooks(Call& call)
{
  const QM_TDict books = Books(call.server);
  QM_TArray names;
  // Only the internal names are listed; a client asks for each display name with
  // QMNameToGUINameOfBook.
  for (std::size_t i = 0; i < books.Entries(); ++i)
    names.Append(QM_TAny(books.KeyAt(i)));
  return QM_TAny(names);
}

QM_TAny NameToDisplayName(Call& call)
{
  if (call.arguments.size() != 1)
    QM_RAISE("QM_EException", QM_TString("QMNameToGUINameOfBook takes one argument"));
  const QM_TString& name = call.arguments[0].AsString();
  const QM_TDict books = Books(call.server);
  const QM_TAny* displayName = books.Find(name);
  // An unknown name is answered with itself instead of raising: with the sample, "metallic" gives
  // "Metallic Inks" and "other" gives "other".
  return displayName != nullptr ? *displayName : QM_TAny(name);
}

} // namespace

std::vector<InkBook> SampleInkBooks()
{
  return {{"process_coated", "Process Coated"},
          {"spot_uncoated", "Spot Uncoated"},
          {"metallic", "Metallic Inks"}};
}

void InstallQmcmsService(WorkflowServer& server)
{
  server.AddMethod(kService, "GetListOfBooks", &GetListOfBooks);
  server.AddMethod(kService, "QMNameToGUINameOfBook", &NameToDisplayName);
}

void SetInkBooks(WorkflowServer& server, const std::vector<InkBook>& books)
{
  // Starts from an empty dictionary, so the given books replace the earlier ones.
  QM_TDict dict;
  for (const InkBook& book : books)
    dict.Insert(QM_TString(book.first), QM_TAny(QM_TString(book.second)));
  server.SetSetting(kBooksSetting, QM_TAny(dict));
}

STANDIN_REGISTER_SERVICE(QMCMS, &InstallQmcmsService);

} // namespace StandIn

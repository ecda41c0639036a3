#pragma once
// The stand-in's colour-management service "QMCMS": "GetListOfBooks" answers the internal
// names of the ink books (a QM_TArray of QM_TString), "QMNameToGUINameOfBook" (internal name)
// the book's display name, or the name itself for a book it does not know. Without books of
// the test's it answers three sample books.
#include <string>
#include <utility>
#include <vector>

namespace StandIn {

class WorkflowServer;

using InkBook = std::pair<std::string, std::string>;   // internal name, display name

void InstallQmcmsService(WorkflowServer& server);
// The books in the order "GetListOfBooks" answers them; display names may repeat.
void SetInkBooks(WorkflowServer& server, const std::vector<InkBook>& books);
std::vector<InkBook> SampleInkBooks();

} // namespace StandIn

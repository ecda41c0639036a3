#pragma once
// The list editor of the picture root folders: folders are added through the server's folder
// browser. It edits copies; the list changes only when the owner saves.
#include "PanelKitLib/DynamicListPane.h"

#include <memory>

namespace VelUI {
class VelUIDefaultListModel;
}
namespace PagoraProcessor {
class PictureRootFolderList;
}

class RootFoldersPane : public Halix::DynamicListPane {
public:
  RootFoldersPane(VelUI::VelUIPane* parent, Halix::ParameterLinkModel* link);
  ~RootFoldersPane() override;

  void LoadRootFolders(const PagoraProcessor::PictureRootFolderList& list);
  // Each row is stored again as made from its URL alone, in row order.
  void SaveRootFolders(PagoraProcessor::PictureRootFolderList& list) const;
  VelUI::VelUIDefaultListModel& GetRows() const { return *mRows; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  std::unique_ptr<VelUI::VelUIDefaultListModel> mRows;
};

// Asks the host's server browser for a folder, application-modally; false when no browser
// hook is installed or the user chose none.
namespace StepKernel {
class FileProperty;
}
bool BrowseForServerFolder(const Uni16String& message, StepKernel::FileProperty& folder);

#pragma once
// Client/server folder pairs and the list that maps paths between the two sides.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"

class FolderMapping : public VelUI::VelUIModel {
public:
  FolderMapping() = default;
  FolderMapping(const Uni16String& clientPath, const Uni16String& serverPath)
      : mClientPath(clientPath), mServerPath(serverPath)
  {
  }

  Uni16String mClientPath;
  Uni16String mServerPath;
};

// Owns its FolderMapping rows.
class FolderMappingList : public VelUI::VelUIDefaultListModel {
public:
  FolderMappingList() = default;

  // The first pair in list order whose client (server) folder begins `path` replaces that
  // beginning by its server (client) folder. False, `result` untouched, when no pair matches.
  bool MapClientToServerPath(const Uni16String& path, Uni16String& result) const;
  bool MapServerToClientPath(const Uni16String& path, Uni16String& result) const;

  FolderMapping* GetMapping(int index) const;
};

// The cells of the folder-mapping list: each reads and writes one folder of a pair, shown with
// the password of a URL masked; a password the edit left masked is kept as stored.
class FolderMappingClientConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
};

// Keeps both folders of a pair ending with '/' or neither, following the client folder.
class FolderMappingServerConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
};

// A folder cell accepts only a non-empty, absolute, generic path. Any other text is typed as the
// keys come (a path is typed through texts that are none yet) and refused when the cell is
// accepted: nothing is stored and the window is told why.
class FolderMappingValidator : public VelUI::VelUIValidator {
public:
  int Validate(const Uni16String& text) override;
  VelUI::VelUITextRefusal ExplainRefusal(const Uni16String& text) const override;
};

#include "ProcessorSetupUI/Private/Source/InkBooks.h"

#include "PanelKitLib/HalixServerManager.h"
#include "VelSys/FourCharCode.h"

#include "QMTypes/QMM_TClient.h"
#include "QMTypes/QM_TArray.h"
#include "QMTypes/QM_TString.h"

#include <memory>

std::vector<ColorInkBookInfo> gColorInkBooksDB;

namespace {
std::string gInkBooksServer; // the server the list was read from
}

bool ColorInkBooksUpdate()
{
  const std::string server = Halix::ServerManager::Instance()->GetOrbelleEngineServer();
  try {
    auto client = std::make_unique<QMM_TClient>();
    client->Connect(QM_TString(server), QM_TString("QMCMS"), 0, 0);
    gColorInkBooksDB.clear();
    const QM_TAny reply = client->RPC(QM_TString("GetListOfBooks"));
    const QM_TArray& books = QM_DYNAMIC_CAST(QM_TArray, reply);
    for (int i = 0; i < books.Size(); ++i) {
      const QM_TString& internalName = QM_DYNAMIC_CAST(QM_TString, books[i]);
      const QM_TAny answer = client->RPC(QM_TString("QMNameToGUINameOfBook"), QM_TAny(internalName));
      const QM_TString& displayName = QM_DYNAMIC_CAST(QM_TString, answer);
      gColorInkBooksDB.emplace_back(VelSys::Uni16StringFromUTF8(internalName.str()),
                                    VelSys::Uni16StringFromUTF8(displayName.str()));
    }
    gInkBooksServer = server;
    return true;
  } catch (...) {
    // Another server's books are none of this one's.
    if (server != gInkBooksServer) {
      gColorInkBooksDB.clear();
      gInkBooksServer = server;
    }
    return false;
  }
}

void ColorInkBooksDBInit()
{
  static bool sInitDone = false;
  if (!sInitDone)
    sInitDone = ColorInkBooksUpdate();
}

Uni16String ColorInkBookDisplayName(const Uni16String& internalName)
{
  for (const ColorInkBookInfo& book : gColorInkBooksDB) {
    if (book.internalName == internalName)
      return book.displayName;
  }
  return internalName;
}

bool ColorInkBookInternalName(const Uni16String& displayName, Uni16String& internalName)
{
  for (const ColorInkBookInfo& book : gColorInkBooksDB) {
    if (book.displayName == displayName) {
      internalName = book.internalName;
      return true;
    }
  }
  return false;
}

ColorInkBookInfoModel::ColorInkBookInfoModel(VelUI::VelUIStringModel& internalName) : mInternalName(internalName)
{
  mInternalName.AddListener(this);
}

ColorInkBookInfoModel::~ColorInkBookInfoModel() { StopListening(); }

Uni16String ColorInkBookInfoModel::GetString() const { return ColorInkBookDisplayName(mInternalName.GetString()); }

void ColorInkBookInfoModel::SetString(const Uni16String& text)
{
  Uni16String internalName;
  if (ColorInkBookInternalName(text, internalName))
    mInternalName.SetString(internalName);
}

bool ColorInkBookInfoModel::ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                                                VelSys::BroadcastParameter*)
{
  if (sender == &mInternalName && message == VelSys::FourCC("modc"))
    NotifyModelChanged();
  return false;
}

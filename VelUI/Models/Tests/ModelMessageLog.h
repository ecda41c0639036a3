#pragma once
// Doubles for the list and tree model tests: a listener that writes every message it hears,
// with the list or tree event spelled out, into a shared log, and an item model that notes
// its deletion in the same log, so that tests can check the order of both.
#include "VelUI/Models/VelUIListModel.h"
#include "VelUI/Models/VelUITreeModel.h"

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace VelUITest {

using Log = std::vector<std::string>;

inline std::string CodeText(unsigned long code)
{
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8)
    text += static_cast<char>((code >> shift) & 0xFF);
  return text;
}

inline std::string PathText(const VelUI::VelUITreePath& path)
{
  if (!path.IsValid())
    return "[INVALID]";
  std::string text = "[";
  for (auto it = path.Begin(); it != path.End(); ++it)
    text += (it == path.Begin() ? "" : ",") + std::to_string(*it);
  return text + "]";
}

inline VelUI::VelUITreePath Path(std::initializer_list<int> indices)
{
  VelUI::VelUITreePath path;
  for (int index : indices)
    path.ToChild(index);
  return path;
}

// "limc ins 0..2", "trmc upd [1] 0..0", "modc", "lslc", ...
class MessageLog : public VelSys::Listener {
public:
  explicit MessageLog(Log& log) : mLog(log) {}

  void Listen(const VelSys::Broadcaster& broadcaster) { broadcaster.AddListener(this); }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    static const char* const kActions[] = {"ins", "rem", "upd", "root"};
    std::ostringstream entry;
    entry << CodeText(message);
    if (auto* list = dynamic_cast<VelUI::ListModelUpdateParameter*>(parameter)) {
      const VelUI::ListModelUpdateEvent& event = *list->GetValue();
      entry << " " << kActions[event.GetAction()] << " " << event.GetBeginIndex() << ".." << event.GetEndIndex();
    } else if (auto* tree = dynamic_cast<VelUI::TreeModelUpdateParameter*>(parameter)) {
      const VelUI::TreeModelUpdateEvent& event = *tree->GetValue();
      entry << " " << kActions[event.GetAction()] << " " << PathText(event.GetParentPath()) << " "
            << event.GetBeginChildIndex() << ".." << event.GetEndChildIndex();
    }
    mLog.push_back(entry.str());
    if (onMessage)
      onMessage(sender, message);
    return true;
  }

  // Runs after each message was logged.
  std::function<void(const VelSys::Broadcaster*, unsigned long)> onMessage;

private:
  Log& mLog;
};

// An item model with a name; its deletion is logged as "deleted <name>".
class Item : public VelUI::VelUIModel {
public:
  explicit Item(std::string name, Log* log = nullptr) : name(std::move(name)), mLog(log) {}
  ~Item() override
  {
    if (mLog)
      mLog->push_back("deleted " + name);
  }
  // Stands for a setter: the item's state changed.
  void Touch() { NotifyModelChanged(); }

  std::string name;

private:
  Log* mLog;
};

inline std::string NameOf(const VelUI::VelUIModel* model)
{
  auto* item = dynamic_cast<const Item*>(model);
  return item ? item->name : "?";
}

} // namespace VelUITest

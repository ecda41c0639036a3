#pragma once
// What can be shown modally; every window is one.

namespace VelUI {

class VelUIModalizableObject;
class VelUIWindow;

class VelUIModalizerObject {
public:
  // `keyword` tells the showing object which modal window closed ('sacw' the save-changes alert).
  explicit VelUIModalizerObject(unsigned int keyword) : mModalModeKeyword(keyword) {}
  VelUIModalizerObject(const VelUIModalizerObject&) = delete;
  VelUIModalizerObject& operator=(const VelUIModalizerObject&) = delete;
  virtual ~VelUIModalizerObject();

  // The object that showed this modal window and the window it is shown on (null: on its own).
  void SetModalModeHandler(VelUIModalizableObject* handler, VelUIWindow* parent);
  VelUIModalizableObject* GetModalModeHandler() const { return mModalModeHandler; }
  VelUIWindow* GetModalParentWindow() const { return mParentWindow; }

  void SetModalModeKeyword(unsigned int keyword) { mModalModeKeyword = keyword; }
  unsigned int GetModalModeKeyword() const { return mModalModeKeyword; }

protected:
  virtual void SetModalModeHandlerSelf();

private:
  VelUIModalizableObject* mModalModeHandler = nullptr;
  VelUIWindow* mParentWindow = nullptr;
  unsigned int mModalModeKeyword;
};

} // namespace VelUI

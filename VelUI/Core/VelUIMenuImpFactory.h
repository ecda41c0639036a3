#pragma once
// The factory of menu halves. A platform's implementation factory normally makes them too: while
// no menu factory is registered, Instance answers the registered VelUIImpFactory when that is
// also a VelUIMenuImpFactory.
#include <memory>

namespace VelUI {

class VelUIMenu;
class VelUIMenuBar;
class VelUIMenuBarImp;
class VelUIMenuImp;
class VelUIMenuItem;
class VelUIMenuItemImp;
class VelUIMenuItemSeparator;

class VelUIMenuImpFactory {
public:
  VelUIMenuImpFactory() = default;
  VelUIMenuImpFactory(const VelUIMenuImpFactory&) = delete;
  VelUIMenuImpFactory& operator=(const VelUIMenuImpFactory&) = delete;
  // A registered factory that dies is no longer registered.
  virtual ~VelUIMenuImpFactory();

  // The registered menu factory; else the implementation factory (VelUIImpFactory::Instance)
  // when it makes menu halves too. Throws std::logic_error when neither does.
  static VelUIMenuImpFactory* Instance();
  // The same, or null instead of throwing.
  static VelUIMenuImpFactory* Find();
  // Registers `factory` (null: back to the implementation factory); not owned.
  static void SetInstance(VelUIMenuImpFactory* factory);

  // Each answers a new half for the object; the object owns it.
  virtual std::unique_ptr<VelUIMenuImp> CreateMenuImp(VelUIMenu* menu) = 0;
  virtual std::unique_ptr<VelUIMenuItemImp> CreateMenuItemImp(VelUIMenuItem* item) = 0;
  // The half also implements VelUIMenuItemSeparatorImp.
  virtual std::unique_ptr<VelUIMenuItemImp> CreateMenuItemSeparatorImp(VelUIMenuItemSeparator* separator) = 0;
  virtual std::unique_ptr<VelUIMenuBarImp> CreateMenuBarImp(VelUIMenuBar* bar) = 0;

  // The platform's side of VelUIMenuBar::SetMainMenuBar (null: no main menu bar). Base: nothing.
  virtual void SetMainMenuBar(VelUIMenuBar* bar);

private:
  static VelUIMenuImpFactory* sInstance;
};

} // namespace VelUI

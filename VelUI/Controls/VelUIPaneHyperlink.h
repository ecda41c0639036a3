#pragma once
// Small panes of the public set: the hyperlink ('hype'), which opens its URL when its text is
// clicked; the icon button ('icob'), a button its half shows with a cached image; the busy
// indicator ('busy'); and the bool image toggle view, a containing pane that ties one centred
// image toggle button to a bool model.
#include "VelUI/Controls/VelUIRGBColor.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/StatusReporting.h"
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace VelUI {

class VelUIBoolConvertor;
class VelUIMenuItem;
class VelUIModel;
class VelUIPaneBusyIndicatorImp;
class VelUIPaneHyperlinkImp;
class VelUIPaneIconButtonImp;
class VelUIPaneImageToggleButton;
class VelUIPopupMenu;

class VelUIPaneHyperlink : public VelUIPane {
public:
  VelUIPaneHyperlink(VelUIPane* parent, unsigned int id);
  VelUIPaneHyperlink(VelUIPane* parent, unsigned int id, const Uni16String& text);
  VelUIPaneHyperlink(VelUIPane* parent, unsigned int id, const Uni16String& text, const std::string& url);
  ~VelUIPaneHyperlink() override;

  unsigned int GetClassID() const override;

  void SetUrl(const std::string& url) { mUrl = url; }
  const std::string& GetUrl() const { return mUrl; }
  // Shown at once; without a colour the half shows blue.
  void SetColor(const VelUIRGBColor& color);
  const std::optional<VelUIRGBColor>& GetColor() const { return mColor; }

  VelUIPaneHyperlinkImp* GetHyperlinkImp() const { return mHyperlinkImp; }

protected:
  // Opens the URL with the system's handler.
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  VelUIPaneHyperlinkImp* mHyperlinkImp = nullptr; // the pane's own half, not owned apart
  std::optional<VelUIRGBColor> mColor;
  std::string mUrl;
};

class VelUIPaneIconButton : public VelUIPane {
public:
  // Passed to the half: 0 a momentary button, 1 a toggle, 2 a button with a menu.
  enum Behavior : std::int32_t { kMomentary = 0, kToggle = 1, kMenu = 2 };

  // The half is created with the cache's image of the name and prefix, or none.
  VelUIPaneIconButton(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);
  ~VelUIPaneIconButton() override;

  unsigned int GetClassID() const override;

  void SetImage(const std::string& name, const std::string& prefix);
  void SetBehavior(Behavior behavior);
  void SetSelectionState(bool selected);
  bool GetSelectionState() const;

  // A new empty menu; the caller owns it.
  std::unique_ptr<VelUIPopupMenu> CreatePopupMenu() const;
  // Broadcasts 'pops' (part 0) so that listeners fill the menu.
  void SetupPopupMenu(VelUIPopupMenu& menu) const { SetupPopupMenuSelf(menu); }
  void ExecutePopupMenuItem(VelUIMenuItem* item) { ExecutePopupMenuItemSelf(item); }

  VelUIPaneIconButtonImp* GetIconButtonImp() const { return mIconImp; }

protected:
  virtual void SetupPopupMenuSelf(VelUIPopupMenu& menu) const;
  // Broadcasts 'pope' with the item.
  virtual void ExecutePopupMenuItemSelf(VelUIMenuItem* item);

private:
  VelUIPaneIconButtonImp* mIconImp = nullptr; // the pane's own half, not owned apart
};

// A readout of its own reporter: shown while the current record is busy, animated at each
// report of busy work. Reports from another thread are posted to the main thread ('busr').
class VelUIPaneBusyIndicator : public VelUIPane, public VelSys::StatusReporting {
public:
  VelUIPaneBusyIndicator(VelUIPane* parent, unsigned int id);
  ~VelUIPaneBusyIndicator() override;

  unsigned int GetClassID() const override;
  // Advances the half's animation.
  void Animate();
  void HandleEvent(VelUIEvent& event) override;

protected:
  void DoSetupStatusReadoutSelf() override;
  void DoUpdateStatusReadoutSelf() override;

private:
  VelUIPaneBusyIndicatorImp* mBusyImp = nullptr; // the pane's own half, not owned apart
  std::shared_ptr<std::atomic<bool>> mAlive;
};

class VelUIBoolImageToggleView : public VelUIPaneContaining {
public:
  VelUIBoolImageToggleView(VelUIPane* parent, unsigned int id, const std::string& name);
  VelUIBoolImageToggleView(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);
  VelUIBoolImageToggleView(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix,
                           const Uni16String& tooltip);
  // The convertor is the renderer's that made the view: it is not deleted here.
  ~VelUIBoolImageToggleView() override;

  // Replacing one convertor by another deletes the former.
  void SetConvertor(VelUIBoolConvertor* convertor);
  // Stored and shown; the view does not listen to it.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Shows the model: mixed without one.
  void UpdateView();
  // Writes whether the button is on into the model.
  void UpdateModel();
  VelUIPaneImageToggleButton* GetToggleButton() const { return mButton; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

private:
  VelUIModel* mModel = nullptr;
  VelUIBoolConvertor* mConvertor = nullptr; // see the destructor
  VelUIPaneImageToggleButton* mButton = nullptr;
};

} // namespace VelUI

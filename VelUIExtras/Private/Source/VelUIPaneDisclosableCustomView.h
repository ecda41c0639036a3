#pragma once
// A container with a disclosure triangle and one content pane shown only while the triangle is
// open. The open state is kept per window and pane identifier in the window's preferences.
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelSys/Preferences.h"
#include <memory>

namespace VelUI {

class VelUIPaneDisclosureButton;
class VelUIPaneFactory;
class VelUIPaneLayout;

class VelUIPaneDisclosableCustomView : public VelUIPaneContaining {
public:
  // Takes the factory (may be null). Starts closed.
  VelUIPaneDisclosableCustomView(VelUIPane* parent, unsigned int id, VelUIPaneFactory* titlePaneFactory);
  ~VelUIPaneDisclosableCustomView() override;

  // The pane is a child of the view, made by the caller.
  void SetView(VelUIPane* pane);
  VelUIPane* GetView() const;
  bool IsDisclosed() const;
  // Only a change runs Update.
  void SetDisclosed(bool disclosed);
  // Content shown exactly while open, relayout, then 'pval'.
  void Update();
  // Another factory replaces (and deletes) the kept one, then Update.
  void SetTitlePaneFactory(VelUIPaneFactory* factory);
  VelUIPaneFactory* GetTitlePaneFactory() const { return mTitlePaneFactory.get(); }
  VelUIPaneDisclosureButton* GetDisclosureButton() const { return mButton; }

  // "DisclosableView" / "Disclosed" in the group; a null group does nothing.
  void SaveState(const VelSys::PreferencesGroupRef& group) const;
  void RestoreState(const VelSys::PreferencesGroupRef& group);

  unsigned int GetClassID() const override;
  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void SaveLayoutSelf() override;
  void RestoreLayoutSelf() override;
  void DoValueFieldChangedSelf() override;

private:
  std::string GetStateGroupName() const;

  VelUIPaneDisclosureButton* mButton = nullptr;
  VelUIPaneLayout* mContentCell = nullptr; // owned by the grid
  VelUIPaneLayout* mTitleCell = nullptr;   // owned by the grid
  std::unique_ptr<VelUIPaneFactory> mTitlePaneFactory;
};

} // namespace VelUI

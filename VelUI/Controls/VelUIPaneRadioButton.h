#pragma once
// The radio button (class identifier 'radi') and its optional explicit group. A button's set is
// its group's buttons, or else the children of its parent with its class identifier.
#include "VelUI/Core/VelUIPane.h"
#include <vector>

namespace VelUI {

class VelUIPaneRadioButton;
class VelUIPaneRadioButtonImp;

// An ordered list of buttons without duplicates; it owns none of them. Its owner removes every
// button before the buttons or the group go.
class VelUIRadioButtonGroup {
public:
  using Buttons = std::vector<VelUIPaneRadioButton*>;

  VelUIRadioButtonGroup() = default;
  VelUIRadioButtonGroup(const VelUIRadioButtonGroup&) = delete;
  VelUIRadioButtonGroup& operator=(const VelUIRadioButtonGroup&) = delete;

  // Takes the button out of its former group.
  void AddButton(VelUIPaneRadioButton* button);
  void RemoveButton(VelUIPaneRadioButton* button);
  Buttons::const_iterator Begin() const { return mButtons.begin(); }
  Buttons::const_iterator End() const { return mButtons.end(); }
  const Buttons& GetButtons() const { return mButtons; }

private:
  Buttons mButtons;
};

class VelUIPaneRadioButton : public VelUIPane {
public:
  using Buttons = std::vector<VelUIPaneRadioButton*>;

  VelUIPaneRadioButton(VelUIPane* parent, unsigned int id, const Uni16String& title);
  VelUIPaneRadioButton(VelUIPane* parent, unsigned int id);
  ~VelUIPaneRadioButton() override;

  unsigned int GetClassID() const override;

  Buttons GetButtons() const;

  // Turns the others of the set off and this one on; broadcasts 'pval' even when already on.
  void Select();
  // Neither broadcasts.
  void Deselect();
  void SetMixed();
  bool IsSelected() const;

  void SelectByIndex(unsigned int index);
  void SelectByID(unsigned int id);
  // One entry: as the single form. Otherwise the listed buttons become mixed and the others
  // off, and this button broadcasts 'pval' once.
  void SelectByIndex(const std::vector<unsigned int>& indices);
  void SelectByID(const std::vector<unsigned int>& ids);

  // -1 and 0 when no button of the set is on.
  int GetIndexOfSelectedRadioButton() const;
  unsigned int GetIDOfSelectedRadioButton() const;

  VelUIRadioButtonGroup* GetButtonGroup() const { return mGroup; }
  // The back pointer only; the group calls it.
  void SetButtonGroup(VelUIRadioButtonGroup* group) { mGroup = group; }

  VelUIPaneRadioButtonImp* GetRadioButtonImp() const { return mRadioImp; }

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  void ShowSeveral(const std::vector<bool>& listed);

  VelUIRadioButtonGroup* mGroup = nullptr;
  VelUIPaneRadioButtonImp* mRadioImp = nullptr; // the pane's own half, not owned apart
};

} // namespace VelUI

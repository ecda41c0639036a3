#pragma once
// A model's text drawn as a one-line static text that turns into an edit field when clicked
// once, without modifiers, while its row is selected; accepting or cancelling the edit shows
// the text again. Editing is always allowed. The view owns its convertor, which serves the edit
// field and, unless a formatter is set, the static text. Tab in its list opens it as the click does.
#include "VelUI/Controls/VelUIListRows.h"
#include "VelUI/Controls/VelUIPaneEditEntry.h"
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include <memory>

namespace VelUI {
class VelUICardLayout;
class VelUIModel;
class VelUIModelFormatter;
class VelUIPaneStaticTextLightweight;
class VelUIStringConvertor;
} // namespace VelUI

namespace SnareUI {

class PaneStringView : public VelUI::VelUIPaneContaining, public VelUI::VelUICellEditor {
public:
  // Keeps Return and keypad Enter to itself, so that they do not press the window's default
  // button; asks for its natural width + 16, at most its container's width.
  class EditField : public VelUI::VelUIPaneEditEntry {
  public:
    explicit EditField(VelUI::VelUIPane* parent) : VelUIPaneEditEntry(parent, 0u, kModeNormal) {}
    void HandleEvent(VelUI::VelUIEvent& event) override;

  protected:
    void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  };

  PaneStringView(VelUI::VelUIPane* parent, unsigned int id);
  ~PaneStringView() override;

  // Both take ownership (null allowed); the one held already changes nothing.
  void SetConvertor(VelUI::VelUIStringConvertor* convertor);
  void SetFormatter(VelUI::VelUIModelFormatter* formatter);
  // Binds the edit field and the static text (model not owned) and shows the static text.
  void SetModel(VelUI::VelUIModel* model);
  void SetTextAlignment(VelUI::VelUITextAlignment alignment);
  void SetPrototypeText(const Uni16String& text);

  bool IsEditing() const { return mEditing; }
  void OpenForTyping() override;
  EditField* GetEditField() const { return mEditField; }
  VelUI::VelUIPaneStaticTextLightweight* GetStaticText() const { return mStaticText; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void DoClickActionSelf(const ClickActionParameters& parameters) override;

private:
  void GiveStaticTextItsFormatter();
  void ShowEditField();
  void ShowStaticText();

  bool mEditing = false;
  const bool mEditable = true;
  VelUI::VelUIPaneContaining* mEditContainer = nullptr;
  VelUI::VelUIPaneContaining* mStaticContainer = nullptr;
  VelUI::VelUIPaneStaticTextLightweight* mStaticText = nullptr;
  EditField* mEditField = nullptr;
  VelUI::VelUICardLayout* mCards = nullptr; // the view's layout
  std::unique_ptr<VelUI::VelUIStringConvertor> mConvertor;
  std::unique_ptr<VelUI::VelUIModelFormatter> mFormatter;
};

} // namespace SnareUI

#pragma once
// Self-drawn buttons whose looks are images from the image cache, one per state, with missing
// states composed from the toolkit's backgrounds ("BackgroundOff", "BackgroundOver",
// "BackgroundPressed", "BackgroundOn", prefix "VelUI") and stored in the cache. The base tracks
// the mouse and draws the image of its draw state; the kinds pick the images.
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Models/VelUITristateModel.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace VelUI {

class VelUIDrawingImage;
class VelUIModel;
class VelUIPaneImageButtonImp;
class VelUITool;

class VelUIPaneImageButton : public VelUIPane {
public:
  enum DrawState : std::uint32_t { kNormal = 0, kHover = 1, kPressed = 2 };

  ~VelUIPaneImageButton() override;

  // Loads the kind's images, then takes the standard size from the standard image; redraws.
  void SetImage(const std::string& name, const std::string& prefix = std::string());
  void UpdateImageSize();
  std::uint32_t GetDrawState() const { return mDrawState; }
  bool IsTracking() const { return mTracking; }

  // The image the button shows now (by draw state and enabling); null for the placeholder.
  const VelUIDrawingImage* GetShownImage() const;

  VelUIPaneImageButtonImp* GetImageButtonImp() const { return mImageButtonImp; }

protected:
  VelUIPaneImageButton(VelUIPane* parent, unsigned int id);

  // Loads the images; answers the plain image of the name or null (then nothing changed).
  virtual const VelUIDrawingImage* SetImageSelf(const std::string& name, const std::string& prefix) = 0;
  virtual const VelUIDrawingImage* GetStandardImageSelf() const = 0;
  virtual const VelUIDrawingImage* GetPressedImageSelf() const = 0;
  virtual const VelUIDrawingImage* GetHoverImageSelf() const = 0;
  virtual const VelUIDrawingImage* GetDisabledImageSelf() const = 0;

  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  void DrawSelf(const Rectangle& area) override;
  void DoMouseButtonActionSelf(const MouseButtonActionParameters& parameters) override;
  void MouseEnteredSelf(bool buttonHeld, unsigned int modifiers) override;
  void MouseExitedSelf(bool buttonHeld, unsigned int modifiers) override;
  void DoActivateSelf(bool active) override;
  void EnableSelf() override;
  void DisableSelf() override;

  void SetDrawState(std::uint32_t state);

  // Image look-ups for the kinds. The cache's image of the name (one reference taken), or null.
  static const VelUIDrawingImage* LookUp(const std::string& name, const std::string& prefix);
  // The image of name + suffix, else the icon over the background (stored in the cache under
  // name + suffix), else `fallback` (not stored).
  static const VelUIDrawingImage* LookUpOrBlend(const std::string& name, const char* suffix, const std::string& prefix,
                                                const VelUIDrawingImage* icon, const char* background,
                                                const VelUIDrawingImage* fallback);
  // The image of name + suffix, else what `make` answers, stored in the cache under that name
  // (null stays null).
  static const VelUIDrawingImage* LookUpOrStore(const std::string& name, const char* suffix, const std::string& prefix,
                                                const std::function<VelUIDrawingImage*()>& make);

private:
  std::uint32_t mDrawState = kNormal;
  bool mTracking = false;
  unsigned int mImageHeight = 0;
  unsigned int mImageWidth = 0;
  VelUIPaneImageButtonImp* mImageButtonImp = nullptr; // the pane's own half, not owned apart
};

// 'impb': reports each click with 'pvlu' after the focused pane accepted its edit.
class VelUIPaneImagePushButton : public VelUIPaneImageButton {
public:
  VelUIPaneImagePushButton(VelUIPane* parent, unsigned int id);
  VelUIPaneImagePushButton(VelUIPane* parent, unsigned int id, const std::string& name);
  VelUIPaneImagePushButton(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);

  unsigned int GetClassID() const override;

protected:
  const VelUIDrawingImage* SetImageSelf(const std::string& name, const std::string& prefix) override;
  const VelUIDrawingImage* GetStandardImageSelf() const override { return mStandard; }
  const VelUIDrawingImage* GetPressedImageSelf() const override { return mPressed; }
  const VelUIDrawingImage* GetHoverImageSelf() const override { return mHover; }
  const VelUIDrawingImage* GetDisabledImageSelf() const override { return mDisabled; }
  void DoHitActionSelf(const HitActionParameters& parameters) override;

  const VelUIDrawingImage* mStandard = nullptr;
  const VelUIDrawingImage* mHover = nullptr;
  const VelUIDrawingImage* mPressed = nullptr;
  const VelUIDrawingImage* mDisabled = nullptr;
};

// The eight looks of the radio and toggle buttons.
struct VelUIImageButtonStateImages {
  const VelUIDrawingImage* off = nullptr;
  const VelUIDrawingImage* hover = nullptr;
  const VelUIDrawingImage* pressed = nullptr;
  const VelUIDrawingImage* on = nullptr;
  const VelUIDrawingImage* mixed = nullptr;
  const VelUIDrawingImage* disabledOff = nullptr;
  const VelUIDrawingImage* disabledOn = nullptr;
  const VelUIDrawingImage* disabledMixed = nullptr;

  // Loads them for the name; answers the plain image or null (then nothing changed).
  const VelUIDrawingImage* Load(const std::string& name, const std::string& prefix);
  // The looks for a state 0 off, 1 on, 2 mixed; null for any other state.
  const VelUIDrawingImage* Standard(std::uint32_t state) const;
  const VelUIDrawingImage* Hover(std::uint32_t state) const;
  const VelUIDrawingImage* Disabled(std::uint32_t state) const;
};

// 'imrb': one selected among the siblings of its class. States: 0 selected, 1 not, 2 mixed.
class VelUIPaneImageRadioButton : public VelUIPaneImageButton {
public:
  enum SelectionState : std::uint32_t { kSelected = 0, kNotSelected = 1, kMixed = 2 };
  using Buttons = std::vector<VelUIPaneImageRadioButton*>;

  VelUIPaneImageRadioButton(VelUIPane* parent, unsigned int id);
  VelUIPaneImageRadioButton(VelUIPane* parent, unsigned int id, const std::string& name);
  VelUIPaneImageRadioButton(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);

  unsigned int GetClassID() const override;

  // The parent's children with this class identifier, in child order.
  Buttons GetButtons() const;
  void Select();
  void Deselect();
  bool IsSelected() const { return mSelection == kSelected; }
  void SetMixed();
  std::uint32_t GetSelectionState() const { return mSelection; }
  void SelectByID(unsigned int id);
  void SelectByIndex(unsigned int index);
  void SelectByID(const std::vector<unsigned int>& ids);
  void SelectByIndex(const std::vector<unsigned int>& indices);
  int GetIndexOfSelectedRadioButton() const;
  unsigned int GetIDOfSelectedRadioButton() const;

protected:
  virtual void SelectSelf() {}
  virtual void DeselectSelf() {}
  const VelUIDrawingImage* SetImageSelf(const std::string& name, const std::string& prefix) override;
  const VelUIDrawingImage* GetStandardImageSelf() const override;
  const VelUIDrawingImage* GetPressedImageSelf() const override { return mImages.pressed; }
  const VelUIDrawingImage* GetHoverImageSelf() const override;
  const VelUIDrawingImage* GetDisabledImageSelf() const override;
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  // Redraws on a change.
  void SetSelection(std::uint32_t state);
  void ShowSeveral(const std::vector<bool>& listed);
  // The selection as the looks' state: 0 off, 1 on, 2 mixed.
  std::uint32_t LookState() const;

  std::uint32_t mSelection = kNotSelected;
  VelUIImageButtonStateImages mImages;
};

// 'tlbt': an image radio button whose selection makes its tool the current tool; it selects
// itself on its tool's command key. Without a tool it drops every event.
class VelUIPaneImageToolButton : public VelUIPaneImageRadioButton {
public:
  VelUIPaneImageToolButton(VelUIPane* parent, unsigned int id);

  unsigned int GetClassID() const override;

  // Not owned.
  void SetTool(VelUITool* tool) { mTool = tool; }
  VelUITool* GetTool() const { return mTool; }

  void HandleEvent(VelUIEvent& event) override;

protected:
  void SelectSelf() override;

private:
  VelUITool* mTool = nullptr;
};

// 'imtb': off, on or mixed, optionally bound to a model through a tristate convertor.
class VelUIPaneImageToggleButton : public VelUIPaneImageButton {
public:
  enum SelectionState : std::uint32_t { kOff = 0, kOn = 1, kMixed = 2 };

  VelUIPaneImageToggleButton(VelUIPane* parent, unsigned int id);
  VelUIPaneImageToggleButton(VelUIPane* parent, unsigned int id, const std::string& name);
  VelUIPaneImageToggleButton(VelUIPane* parent, unsigned int id, const std::string& name, const std::string& prefix);
  ~VelUIPaneImageToggleButton() override;

  unsigned int GetClassID() const override;

  // A change stores, broadcasts 'pval', redraws and writes the model.
  void Select() { SetSelectionState(kOn); }
  void Deselect() { SetSelectionState(kOff); }
  void SetSelectionState(SelectionState state);
  void SetSelectionState(bool selected) { SetSelectionState(selected ? kOn : kOff); }
  // The same without writing the model.
  void UpdateSelectionState(SelectionState state);
  SelectionState GetSelectionState() const { return mSelection; }
  bool IsSelected() const { return mSelection == kOn; }

  // Not owned; unbound before it is destroyed.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  void SetConvertor(VelUITristateConvertor* convertor);
  void Update();
  void UpdateModel();

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  const VelUIDrawingImage* SetImageSelf(const std::string& name, const std::string& prefix) override;
  const VelUIDrawingImage* GetStandardImageSelf() const override;
  const VelUIDrawingImage* GetPressedImageSelf() const override { return mImages.pressed; }
  const VelUIDrawingImage* GetHoverImageSelf() const override;
  const VelUIDrawingImage* GetDisabledImageSelf() const override;
  void DoHitActionSelf(const HitActionParameters& parameters) override;

private:
  void ReadModel();

  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUITristateConvertor> mConvertor;
  SelectionState mSelection = kOff;
  VelUIImageButtonStateImages mImages;
};

} // namespace VelUI

#pragma once
// A line or paragraph of text the user does not edit, on a native text field (class identifier
// 'text'). It can show a model through a formatter: the text is the formatter's text for the
// bound model, empty without model or formatter; 'pval' when the shown text changes. A
// selectable text offers a copy item in its contextual menu.
#include "VelUI/Controls/VelUIPaneStaticTextImp.h"
#include "VelUI/Core/VelUIPane.h"
#include <memory>
#include <string>

namespace VelUI {

class VelUIModel;
class VelUIModelFormatter;

class VelUIPaneStaticText : public VelUIPane {
public:
  using TextAlignment = VelUITextAlignment;
  using TruncateMode = VelUITextTruncateMode;
  using FontWeight = VelUITextFontWeight;

  VelUIPaneStaticText(VelUIPane* parent, unsigned int id);
  VelUIPaneStaticText(VelUIPane* parent, unsigned int id, const Uni16String& text, TextAlignment alignment);
  ~VelUIPaneStaticText() override;

  unsigned int GetClassID() const override;

  void SetTextAlignment(TextAlignment alignment);
  void SetTruncateMode(TruncateMode mode);
  void SetTextMultilined(bool multilined);
  bool IsTextMultilined() const { return mMultilined; }
  void SetTextSelectable(bool selectable);
  bool IsTextSelectable() const { return mSelectable; }
  void SetFontWeight(FontWeight weight);
  FontWeight GetFontWeight() const { return mFontWeight; }
  // Framed as a field that holds a value, with the placeholder shown while the text is empty.
  void SetFieldLook(bool field, const Uni16String& placeholder);
  // In characters; negative counts as 0. A multi-lined text is that wide when it is not 0.
  void SetMinimumTextWidth(int characters);
  // A single-line text is as wide as its prototype text.
  void SetPrototypeText(const Uni16String& text) { mPrototypeText = text; }
  void SetPrototypeText(const std::string& utf8);
  const Uni16String& GetPrototypeText() const { return mPrototypeText; }

  // The model is not owned; a model that dies is forgotten, the text stays.
  void SetModel(VelUIModel* model);
  VelUIModel* GetModel() const { return mModel; }
  // Takes ownership (null allowed) and re-reads; the formatter held changes nothing.
  void SetFormatter(VelUIModelFormatter* formatter);
  VelUIModelFormatter* GetFormatter() const { return mFormatter.get(); }
  void Update();
  VelUIPaneStaticTextImp* GetStaticTextImp() const { return mStaticTextImp; }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override;

protected:
  void GetStandardSizeSelf(unsigned int& width, unsigned int& height) const override;
  bool HasHeightForWidthSelf() const override;
  int GetHeightForWidthSelf(int width) const override;
  void DoSetupContextualMenuSelf(VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUIMenuItem* item) override;

private:
  FontWeight mFontWeight = kFontRegular;
  bool mSelectable = false;
  bool mMultilined = false;
  Uni16String mPrototypeText;
  int mMinimumTextWidth = 0;
  VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
  VelUIPaneStaticTextImp* mStaticTextImp = nullptr; // the pane's own half, not owned apart
};

// The model binding of the panes that only show a model.
// Binds the listener to another model (null unbinds).
void RebindModel(VelSys::Listener& listener, VelUIModel*& bound, VelUIModel* model);
// Whether a message asks for a re-read: 'QquC' while a model is bound, 'modc' from the bound
// model; 'modd' from it forgets the model (the text stays).
bool ShownModelNeedsUpdate(VelUIModel*& bound, const VelSys::Broadcaster* sender, unsigned long message);
// The formatter's text for the model; empty without either.
Uni16String GetFormattedText(const VelUIModel* model, const VelUIModelFormatter* formatter);

} // namespace VelUI

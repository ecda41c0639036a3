#pragma once
// Text models: the read-only base that programs derive their text models from, and the stored
// form.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIModel.h"

namespace VelUI {

class VelUIStringModel : public VelUIModel {
public:
  virtual Uni16String GetString() const = 0;
  // Does nothing: a string model is read-only unless a subclass overrides it.
  virtual void SetString(const Uni16String& text);
};

// Stores the text; 'modc' only when the code units differ.
class VelUIPersistentStringModel : public VelUIStringModel {
public:
  VelUIPersistentStringModel() = default;
  explicit VelUIPersistentStringModel(const Uni16String& text) : mText(text) {}
  Uni16String GetString() const override { return mText; }
  void SetString(const Uni16String& text) override;

private:
  Uni16String mText;
};

} // namespace VelUI

/*
 * Builds list cells that show a colour patch followed by the pane the inner renderer makes.
 * CreatePane assembles a cell, and UpdatePane then binds it to a model, filling the patch through
 * the convertor and passing the same model on to the inner renderer. The cell remembers that
 * model, so a double click or key press on the patch can hand it to the colour editor.
 */
#include "PanelKitLib/ColorWithTextRenderer.h"

#include "PanelKitLib/ColorChooserSupport.h"
#include "VelSys/FourCharCode.h"
#include "VelUI/Controls/VelUIPaneIndicators.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUIModelLocker.h"

namespace PanelKitLib {

namespace {

// The cell: the patch, then the inner renderer's pane.
class ColorWithTextPane : public VelUI::VelUIPaneContaining {
public:
  ColorWithTextPane(VelUI::VelUIPane* parent, const ColorConvertor& convertor, VelUI::VelUIModelRenderer& inner,
                    const VelUI::VelUIModelLocker* locker, const ColorEditor* editor)
      : VelUI::VelUIPaneContaining(parent, 0), mConvertor(convertor), mInner(inner), mLocker(locker), mEditor(editor)
  {
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // A double click on the patch, or Space while it has the focus.
    if (mModel != nullptr && mPatch != nullptr && IsSwatchPressedByKey(*mPatch, sender, message)) {
      if (mEditor != nullptr)
        mEditor->EditColor(*mModel);
      return true;
    }
    if (message == VelSys::FourCC("pclc") && parameter != nullptr && mModel != nullptr) {
      const auto* click = dynamic_cast<const BroadcastClickActionParameters*>(parameter);
      // Other click counts fall through to the base class.
      if (click != nullptr && click->GetClickCount() == 2) {
        if (mEditor != nullptr)
          mEditor->EditColor(*mModel);
        return true;
      }
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

  // Borrowed from the renderer, which owns them and so has to outlive its cells.
  const ColorConvertor& mConvertor;
  VelUI::VelUIModelRenderer& mInner;
  const VelUI::VelUIModelLocker* mLocker;
  const ColorEditor* mEditor;
  VelUI::VelUIModel* mModel = nullptr;
  VelUI::VelUIPaneColorPatch* mPatch = nullptr;
  VelUI::VelUIPane* mInnerPane = nullptr;
};

} // namespace

bool ColorConvertor::HasColor(const VelUI::VelUIModel&) const { return true; }

ColorWithTextRenderer::ColorWithTextRenderer(ColorConvertor* convertor, VelUI::VelUIModelRenderer* inner,
                                             VelUI::VelUIModelLocker* locker, ColorEditor* editor)
    : mConvertor(convertor), mInner(inner), mLocker(locker), mEditor(editor)
{
}

// Defined here because the header only forward-declares VelUIModelLocker, and unique_ptr needs the
// complete type to delete it.
ColorWithTextRenderer::~ColorWithTextRenderer() = default;

VelUI::VelUIPane* ColorWithTextRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  auto* cell = new ColorWithTextPane(parent, *mConvertor, *mInner, mLocker.get(), mEditor.get());
  auto* layout = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 2, 5);
  cell->mPatch = new VelUI::VelUIPaneColorPatch(cell, 0);
  cell->mPatch->SetDefaultStandardSize(16, 16);
  // Without an editor the cell does not listen to its patch, and the patch is not made reachable
  // by keyboard, so it only displays.
  if (mEditor) {
    cell->mPatch->AddListener(cell);
    MakeSwatchReachableByKeyboard(*cell->mPatch);
  }
  layout->AddItem(cell->mPatch, 0, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  cell->mInnerPane = mInner->CreatePane(cell);
  layout->AddItem(cell->mInnerPane, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
  cell->SetLayout(layout);
  return cell;
}

void ColorWithTextRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options)
{
  // The reference cast throws std::bad_cast for a pane that CreatePane did not make.
  auto& cell = dynamic_cast<ColorWithTextPane&>(pane);
  // Set on every update, since a press edits the row the cell shows at that moment; while it is
  // null, presses go to the base class.
  cell.mModel = model;
  if (model != nullptr) {
    // GetColor is asked only about models that have a colour.
    if (mConvertor->HasColor(*model)) {
      cell.mPatch->Show();
      cell.mPatch->SetColor(mConvertor->GetColor(*model));
    } else {
      cell.mPatch->Hide();
    }
    if (mLocker)
      cell.SetEnabled(!mLocker->IsLocked(*model));
  }
  mInner->UpdatePane(*cell.mInnerPane, model, options);
}

} // namespace PanelKitLib

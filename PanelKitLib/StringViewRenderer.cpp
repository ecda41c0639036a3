#include "PanelKitLib/StringViewRenderer.h"
#include "PanelKitLib/StoredTextCheck.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"

namespace Halix {

namespace {

// Each view owns its adaptors; they share the renderer's convertor and validator and pass every
// operation on.
class ValidatorAdaptor : public VelUI::VelUIValidator {
public:
  explicit ValidatorAdaptor(std::shared_ptr<VelUI::VelUIValidator> validator) : mValidator(std::move(validator)) {}
  int Validate(const Uni16String& text) override { return mValidator->Validate(text); }
  VelUI::VelUITextRefusal ExplainRefusal(const Uni16String& text) const override
  {
    return mValidator->ExplainRefusal(text);
  }

private:
  std::shared_ptr<VelUI::VelUIValidator> mValidator;
};

} // namespace

StringViewRenderer::StringViewRenderer(VelUI::VelUIStringConvertor* convertor, VelUI::VelUIValidator* validator)
    : mConvertor(convertor), mValidator(validator)
{
  if (!mConvertor)
    mConvertor = std::make_shared<VelUI::VelUIDefaultStringConvertor>();
}

StringViewRenderer::~StringViewRenderer() = default;

VelUI::VelUIPane* StringViewRenderer::CreatePane(VelUI::VelUIPane* parent)
{
  auto* view = new VelUI::VelUIPaneStringView(parent);
  view->SetConvertor(new VelUI::VelUISharedStringConvertor(mConvertor));
  if (mValidator)
    view->SetValidator(new ValidatorAdaptor(mValidator));
  view->SetTruncateMode(VelUI::kTruncateMiddle);
  // The field fills its cell: a click anywhere in a cell being typed into lands in it (the field
  // of a new row is a few pixels wide and a click beside it ended the edit).
  view->SetEditorFillsCard();
  view->GetEditField()->SetTypedTextCheck(GetStoredTextCheck());
  return view;
}

void StringViewRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  static_cast<VelUI::VelUIPaneStringView&>(pane).SetModel(model);
}

} // namespace Halix

#include "PanelKitLib/StringViewRenderer.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIValidator.h"

namespace Halix {

namespace {

// Each view owns its adaptor; the adaptors share the renderer's convertor and validator.
class ConvertorAdaptor : public VelUI::VelUIStringConvertor {
public:
  explicit ConvertorAdaptor(std::shared_ptr<VelUI::VelUIStringConvertor> convertor)
      : mConvertor(std::move(convertor))
  {
  }
  Uni16String GetString(const VelUI::VelUIModel& model) const override { return mConvertor->GetString(model); }
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override { mConvertor->SetString(model, text); }

private:
  std::shared_ptr<VelUI::VelUIStringConvertor> mConvertor;
};

class ValidatorAdaptor : public VelUI::VelUIValidator {
public:
  explicit ValidatorAdaptor(std::shared_ptr<VelUI::VelUIValidator> validator) : mValidator(std::move(validator)) {}
  int Validate(const Uni16String& text) override { return mValidator->Validate(text); }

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
  view->SetConvertor(new ConvertorAdaptor(mConvertor));
  if (mValidator)
    view->SetValidator(new ValidatorAdaptor(mValidator));
  view->SetTruncateMode(VelUI::kTruncateMiddle);
  return view;
}

void StringViewRenderer::UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options&)
{
  static_cast<VelUI::VelUIPaneStringView&>(pane).SetModel(model);
}

} // namespace Halix

/*
 * Builds and refreshes panes that show a model as a check box. CreatePane puts the box in a
 * container with a border layout, and UpdatePane later finds it again as the container's first
 * sub-pane to hand it the model, the enabled state and the label. The two methods must therefore
 * agree on the pane structure. Each box gets an adaptor that shares ownership of the renderer's
 * convertor.
 */
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Core/VelUIPaneContaining.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIModelLocker.h"
#include "VelUI/Models/VelUIModelRenderers.h"
#include "VelUI/Models/VelUITristateModel.h"

namespace VelUI {

namespace {

// Gives each check box its own convertor object over the renderer's shared one.
class ConvertorAdaptor : public VelUITristateConvertor {
public:
  explicit ConvertorAdaptor(std::shared_ptr<VelUITristateConvertor> convertor) : mConvertor(std::move(convertor)) {}
  VelUITristateModel::Tristate GetState(const VelUIModel& model) const override { return mConvertor->GetState(model); }
  void SetState(VelUIModel& model, VelUITristateModel::Tristate state) override { mConvertor->SetState(model, state); }

private:
  std::shared_ptr<VelUITristateConvertor> mConvertor;
};

} // namespace

VelUICheckBoxRenderer::VelUICheckBoxRenderer(VelUITristateConvertor* convertor, VelUIModelFormatter* labelFormatter,
                                             VelUIModelLocker* locker)
    : mConvertor(convertor), mLabelFormatter(labelFormatter), mLocker(locker)
{
}

VelUICheckBoxRenderer::~VelUICheckBoxRenderer()
{
  // The convertor is released after these two, with the members, and lives on while an adaptor
  // still holds it.
  mLabelFormatter.reset();
  mLocker.reset();
}

VelUIPane* VelUICheckBoxRenderer::CreatePane(VelUIPane* parent)
{
  auto* container = new VelUIPaneContaining(parent, 0u);
  auto* box = new VelUIPaneCheckBox(container, 0u, Uni16String());
  box->SetConvertor(new ConvertorAdaptor(mConvertor));
  auto* layout = new VelUIBorderLayout(0, 0);
  layout->SetLeft(new VelUIAreaLayout(5, 0));
  // Without a label the box keeps its standard width; with one it fills the row.
  layout->SetCenter(box, mLabelFormatter ? kSizeHintFill : kSizeHintStandard, kSizeHintStandard);
  container->SetLayout(layout);
  return container;
}

void VelUICheckBoxRenderer::UpdatePane(VelUIPane& pane, VelUIModel* model, const Options&)
{
  // The cast is unchecked, so `pane` must be one that CreatePane made.
  auto* box = static_cast<VelUIPaneCheckBox*>(pane.GetSubPane(0));
  box->SetModel(model);
  // The box is told about a null model, but the locker and the formatter need a real one to read.
  if (!model)
    return;
  if (mLocker)
    box->SetEnabled(!mLocker->IsLocked(*model));
  if (mLabelFormatter)
    box->SetText(mLabelFormatter->GetString(*model));
}

} // namespace VelUI

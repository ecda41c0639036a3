#pragma once
// The image button beside a naming-template field: it opens the host's template editor on the
// template and writes the edited name back into the bound property or model.
#include "PanelKitLib/ParameterLinkModel.h"
#include "PanelKitLib/TemplateEditorBase.h"
#include "StepKernel/Template.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Models/VelUIModelRenderer.h"

#include <memory>
#include <string>

namespace StepKernel {
class StringDataEntry;
class Uni16StringProperty;
} // namespace StepKernel

namespace VelUI {
class VelUIModel;
class VelUIStringConvertor;
} // namespace VelUI

namespace Halix {

class TemplateButton : public VelUI::VelUIPaneImagePushButton, public ParameterLinkMixin {
public:
  // Edits the activity's template in place.
  TemplateButton(VelUI::VelUIPane* parent, StepKernel::Template& target, ParameterLinkModel* link);
  // Edits a text property through the button's own template.
  TemplateButton(VelUI::VelUIPane* parent, StepKernel::Uni16StringProperty& property, ParameterLinkModel* link);
  // Edits the entry's string model through the convertor.
  TemplateButton(VelUI::VelUIPane* parent, StepKernel::StringDataEntry& entry, ParameterLinkModel* link);
  // Shows the image; the model comes later through SetModel.
  TemplateButton(VelUI::VelUIPane* parent, const std::string& imageName, ParameterLinkModel* link);
  TemplateButton(VelUI::VelUIPane* parent, VelUI::VelUIModel& model, ParameterLinkModel* link);
  ~TemplateButton() override;

  // Not owned; null unbinds.
  void SetModel(VelUI::VelUIModel* model) { mModel = model; }
  // Owned; null installs a default string convertor.
  void SetConvertor(VelUI::VelUIStringConvertor* convertor);
  // The folder flag of the button's own template.
  void SetFolderType(bool folder) { mFolderType = folder; }
  bool IsFolderType() const { return mFolderType; }

  StepKernel::Template& GetTargetTemplate() const { return *mTarget; }
  unsigned int GetWaitingKeyword() const { return mModalKeyword; }

  // Installed once by the host before any pane is built; never deleted here.
  static void SetTemplateEditor(TemplateEditorBase* editor) { sTemplateEditorBase = editor; }
  static TemplateEditorBase* sTemplateEditorBase;

protected:
  void DoHitActionSelf(const HitActionParameters& parameters) override;
  void DoSetupContextualMenuSelf(VelUI::VelUIMenu* menu, const VelSys::TemplatePoint<int>& point) override;
  void DoExecuteContextualMenuSelf(VelUI::VelUIMenuItem* item) override;
  void OnModalizerClosedSelf(VelUI::VelUIModalizerObject* modalizer) override;

private:
  TemplateButton(VelUI::VelUIPane* parent, const std::string& imageName, ParameterLinkModel* link, bool ownFlag);
  void CopyBack();
  void MarkDirtyWhenEdited();

  StepKernel::Template mOwnTemplate;
  StepKernel::Template* mTarget;
  // The target as the editor got it, to tell whether it changed anything.
  std::string mNameAtOpening;
  StepKernel::FileProperty mFolderAtOpening;
  StepKernel::Uni16StringProperty* mProperty = nullptr;
  unsigned int mModalKeyword = 0;
  VelUI::VelUIModel* mModel = nullptr;
  std::unique_ptr<VelUI::VelUIStringConvertor> mConvertor;
  std::unique_ptr<VelUI::VelUIModel> mEntryModel; // the string model over a data entry
  bool mFolderType = false;
};

// One unlinked template button per list row, bound to the row's model.
class TemplateButtonRenderer : public VelUI::VelUIModelRenderer {
public:
  // Takes the convertor, which may be null (the buttons then keep their default one).
  TemplateButtonRenderer(unsigned int border, bool folder, VelUI::VelUIStringConvertor* convertor);
  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override;
  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* model, const Options& options) override;

private:
  unsigned int mBorder;
  bool mFolder;
  std::shared_ptr<VelUI::VelUIStringConvertor> mConvertor;
};

} // namespace Halix

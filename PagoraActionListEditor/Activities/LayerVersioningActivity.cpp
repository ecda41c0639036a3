/*
 * Holds the layer versioning step: a list of base layers, a two-level tree of versions and their
 * layers, the conversion of both to and from records, and the pane that edits them. The tree model
 * owns the versions, and each version owns its layers. An edited item first reports a touch
 * upwards, layer to version to the tree's touch record, and then notifies its listeners; the cell
 * showing it marks the step changed. Rows come and go through the tree model, which also tells the
 * view. Paths leave out the root: depth 1 is a version, depth 2 a layer.
 */
#include "Activities/LayerVersioningActivity.h"

#include "Activities/ActivityInitializers.h"
#include "Framework/ActivityRegistration.h"
#include "Framework/RecordRows.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "VelDB/Layer.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/DynamicListPane.h"
#include "PanelKitLib/HalixCheckBox.h"
#include "PanelKitLib/Label.h"
#include "PanelKitLib/NumericEditEntries.h"
#include "PanelKitLib/PaneListView.h"
#include "PanelKitLib/PaneRadioButton.h"
#include "PanelKitLib/StringEditEntry.h"
#include "PanelKitLib/StringViewRenderer.h"
#include "PanelKitLib/TemplateButton.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/Localization.h"
#include "VelUI/Controls/VelUIPaneCheckBox.h"
#include "VelUI/Controls/VelUIPaneGroups.h"
#include "VelUI/Controls/VelUIPaneImageButton.h"
#include "VelUI/Controls/VelUIPaneStaticText.h"
#include "VelUI/Controls/VelUIPaneStringView.h"
#include "VelUI/Controls/VelUIPaneTreeView.h"
#include "VelUI/Core/VelUIWindow.h"
#include "VelUI/Models/VelUIAlignLayout.h"
#include "VelUI/Models/VelUIAreaLayout.h"
#include "VelUI/Models/VelUIBorderLayout.h"
#include "VelUI/Models/VelUIBoxLayout.h"
#include "VelUI/Models/VelUICardLayout.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUITreeSelection.h"

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace PagoraProcessor {

namespace {

using VelSys::FourCC;

// One table serves three kinds of record: a version uses LKey, pnam and LayL, a layer inside it
// pnam and FMis, and a base layer pnam alone. The row with null names closes the table.
const VelGen::PreferenceEntry sVersionDescriptions[] = {
  {-1, 7, nullptr, FourCC("LKey"), "TemplateKey"},
  {-1, 7, nullptr, FourCC("pnam"), "Name"},
  {-1, 18, nullptr, FourCC("LayL"), "LayerList"},
  {-1, 14, nullptr, FourCC("FMis"), "FailIfMissing"},
  {0, 5, nullptr, 0, nullptr},
};

// The stored record of a version: its name, template key and layers.
void WriteVersionRecord(const VersionLayerList& version, PWSRecord& record)
{
  // Used for storing the whole list and for writing one item as XML, so both forms carry the same
  // keys.
  record.SetKey(FourCC("pnam"), PWSDatum(version.GetName()));
  record.SetKey(FourCC("LKey"), PWSDatum(version.GetTemplateKey()));
  // The id goes with the record and is put back by ReadFromPWSDatum, so a row keeps its identity
  // through saving and loading.
  record.SetItemId(version.GetItemId());
  PWSDatum layers;
  SaveRowRecords(version.GetLayers(), layers, [](const std::unique_ptr<VersionLayer>& layer, PWSRecord& item) {
    item.SetKey(FourCC("pnam"), PWSDatum(layer->GetName()));
    item.SetKey(FourCC("FMis"), PWSDatum(layer->GetFailIfMissing()));
    item.SetItemId(layer->GetItemId());
  });
  record.SetKey(FourCC("LayL"), layers);
}

constexpr const char* kDefaultTemplate = "<file/>_<pagora:versioningname/>.pg";
constexpr int32_t kPreviewResolution = 72;

} // namespace

// The touch is recorded before the listeners hear of the change, so a listener that asks for
// touched rows finds this one. The new text is not compared with the old: setting the same name
// again counts as a change.
void VersioningLayerModel::SetName(const Uni16String& name)
{
  mName = name;
  Touch();
  NotifyModelChanged();
}

void VersioningLayerModel::SetTemplateKey(const Uni16String& key)
{
  mTemplateKey = key;
  Touch();
  NotifyModelChanged();
}

Uni16String VersioningLayerModel::VersionNameConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const VersioningLayerModel*>(&model);
  return item != nullptr ? item->GetName() : Uni16String();
}

// Typed text takes this way into the item: SetName records the touch and notifies, and the
// listening cell then marks the step changed.
void VersioningLayerModel::VersionNameConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  if (auto* item = dynamic_cast<VersioningLayerModel*>(&model))
    item->SetName(text);
}

Uni16String VersioningLayerModel::TemplateKeyConvertor::GetString(const VelUI::VelUIModel& model) const
{
  const auto* item = dynamic_cast<const VersioningLayerModel*>(&model);
  return item != nullptr ? item->GetTemplateKey() : Uni16String();
}

void VersioningLayerModel::TemplateKeyConvertor::SetString(VelUI::VelUIModel& model, const Uni16String& text)
{
  if (auto* item = dynamic_cast<VersioningLayerModel*>(&model))
    item->SetTemplateKey(text);
}

void VersionLayer::SetFailIfMissing(bool fail)
{
  mFailIfMissing = fail;
  Touch();
  NotifyModelChanged();
}

// A layer has no touch record and passes the call to its version. The back pointer is set by
// AddLayer and cleared by ExtractLayer, so a layer taken out of its version touches nothing.
void VersionLayer::Touch()
{
  if (mVersion != nullptr)
    mVersion->Touch();
}

// The version reports itself by address as the touched item, also when one of its layers changed,
// because layers are stored inside the version's record. The pointer is set by the tree model,
// which gives the hidden root none.
void VersionLayerList::Touch()
{
  if (mTouches != nullptr)
    mTouches->TouchItem(this);
}

// Takes over the layer, which must not be null as it is used at once. No view is told here;
// AddVersionLayerToVersion does that once the layer is in place, while loading announces the whole
// tree instead.
void VersionLayerList::AddLayer(std::unique_ptr<VersionLayer> layer)
{
  layer->mVersion = this;
  mLayers.push_back(std::move(layer));
  Touch();
}

VersionLayer* VersionLayerList::GetLayer(int index) const
{
  return index >= 0 && index < GetNumberOfChildren() ? mLayers[static_cast<std::size_t>(index)].get() : nullptr;
}

// Hands the layer over to the caller, or null when the index is out of range. The back pointer is
// cleared so that later changes to the removed layer do not touch this version, and the indexes of
// the following layers drop by one.
std::unique_ptr<VersionLayer> VersionLayerList::ExtractLayer(int index)
{
  if (index < 0 || index >= GetNumberOfChildren())
    return nullptr;
  std::unique_ptr<VersionLayer> layer = std::move(mLayers[static_cast<std::size_t>(index)]);
  mLayers.erase(mLayers.begin() + index);
  layer->mVersion = nullptr;
  Touch();
  return layer;
}

// Says whether a document layer belongs to this version and marks the entry that matched. The
// search stops at the first match, so of two entries that both match a name just the first is
// marked. The mark can be set in a const method because the entry is reached through a unique_ptr,
// and it is not cleared here.
bool VersionLayerList::IsVersionLayer(jobstr*, const VelDB::Layer* layer, bool ignoreCase) const
{
  if (!layer)
    return false;
  for (const std::unique_ptr<VersionLayer>& item : mLayers) {
    if (VelSys::match(layer->GetName().c_str(), VelSys::UTF8FromUni16String(item->GetName()).c_str(), ignoreCase)) {
      item->mMatched = true;
      return true;
    }
  }
  return false;
}

// The root is a placeholder that gives the tree view an item to start from; the real versions sit
// in mVersions, and the texts Root and Key are not shown, as the pane hides the root.
VersionsTreeModel::VersionsTreeModel()
  : StepKernel::ListProperty(sVersionDescriptions),
    mRoot(std::make_unique<VersionLayerList>(VelSys::Uni16StringFromUTF8("Root"), VelSys::Uni16StringFromUTF8("Key")))
{
}

VersionsTreeModel::~VersionsTreeModel() = default;

VelUI::VelUIModel* VersionsTreeModel::GetRootItem() const
{
  return mRoot.get();
}

int VersionsTreeModel::GetNumberOfChildren(VelUI::VelUIModel* item) const
{
  // The root is tested first because it is a VersionLayerList too: without this it would be asked
  // for its own layers, of which it has none, and the tree would look empty.
  if (item == mRoot.get())
    return static_cast<int>(mVersions.size());
  const auto* tree = dynamic_cast<const VersioningLayerModel*>(item);
  return tree != nullptr ? tree->GetNumberOfChildren() : 0;
}

VelUI::VelUIModel* VersionsTreeModel::GetChildItem(VelUI::VelUIModel* item, int index) const
{
  if (item == mRoot.get())
    return index >= 0 && index < static_cast<int>(mVersions.size()) ? mVersions[static_cast<std::size_t>(index)].get()
                                                                     : nullptr;
  if (const auto* version = dynamic_cast<const VersionLayerList*>(item))
    return version->GetLayer(index);
  return nullptr;
}

bool VersionsTreeModel::IsLeaf(VelUI::VelUIModel* item) const
{
  const auto* tree = dynamic_cast<const VersioningLayerModel*>(item);
  return tree == nullptr || tree->IsLeaf();
}

int VersionsTreeModel::IndexOf(const VersioningLayerModel* version) const
{
  // Compared by address, not by name, so two versions with the same name are told apart. The
  // result is -1 when the version is not in this model.
  for (std::size_t index = 0; index < mVersions.size(); ++index)
    if (mVersions[index].get() == version)
      return static_cast<int>(index);
  return -1;
}

// Appends a version and tells the view. The notification comes last, when the new row can already
// be asked for: with two versions present the new one has index 2 under the empty path, which
// stands for the root. The returned reference stays good while the vector grows, because the
// versions live on the heap, but not after the version is removed.
VersionLayerList& VersionsTreeModel::AddVersion(const Uni16String& name, const Uni16String& templateKey)
{
  mTouches.TouchWhole();
  mVersions.push_back(std::make_unique<VersionLayerList>(name, templateKey));
  mVersions.back()->mTouches = &mTouches;
  const int index = static_cast<int>(mVersions.size()) - 1;
  NotifyTreeNodesInserted(VelUI::VelUITreePath(), index, index);
  return *mVersions.back();
}

void VersionsTreeModel::Clear()
{
  // The tree view forgets the items before they go.
  mTouches.TouchWhole();
  // After the swap the model reports no versions, while the old ones stay alive in the local
  // vector until the function returns.
  std::vector<std::unique_ptr<VersionLayerList>> old;
  old.swap(mVersions);
  NotifyModelChanged();
}

// Does nothing for a version that is not in the model. Otherwise the pointer passed in is dead
// when this returns, because the removed version is destroyed at the end; the view is told before
// that.
void VersionsTreeModel::RemoveLayerList(VersionLayerList* version)
{
  const int index = IndexOf(version);
  if (index < 0)
    return;
  mTouches.TouchWhole();
  std::unique_ptr<VersionLayerList> removed = std::move(mVersions[static_cast<std::size_t>(index)]);
  mVersions.erase(mVersions.begin() + index);
  NotifyTreeNodesRemoved(VelUI::VelUITreePath(), index, index);
}

// Moves the layer into the version and returns its path. An empty path means that nothing was
// added, and the caller then still owns the layer, which is why it is passed by reference. Adding
// a second layer to the first version gives path 0, 1.
VelUI::VelUITreePath VersionsTreeModel::AddVersionLayerToVersion(VersionLayerList* version,
                                                                 std::unique_ptr<VersionLayer>& layer)
{
  const int index = IndexOf(version);
  if (index < 0 || !layer)
    return VelUI::VelUITreePath();
  VelUI::VelUITreePath path;
  path.ToChild(index);
  // This touches just the version, not the whole list, as the number and order of the versions
  // stay the same.
  version->AddLayer(std::move(layer));
  const int added = version->GetNumberOfChildren() - 1;
  NotifyTreeNodesInserted(path, added, added);
  path.ToChild(added);
  return path;
}

// The version and the path must belong together: the layer index is the last step of the path,
// while the rest is used for the notification alone. An index out of range removes nothing and
// sends no message.
void VersionsTreeModel::RemoveVersionLayerFromVersion(VersionLayerList* version, const VelUI::VelUITreePath& path)
{
  const int index = IndexOf(version);
  if (index < 0 || path.GetDepth() == 0)
    return;
  std::unique_ptr<VersionLayer> removed = version->ExtractLayer(path.Back());
  if (!removed)
    return;
  VelUI::VelUITreePath parent = path;
  parent.ToParent();
  NotifyTreeNodesRemoved(parent, path.Back(), path.Back());
}

void VersionsTreeModel::SaveToPWSDatum(PWSDatum& datum) const
{
  SaveRowRecords(mVersions, datum, [](const std::unique_ptr<VersionLayerList>& version, PWSRecord& record) {
    WriteVersionRecord(*version, record);
  });
}

// Rows are matched by address: a row number is turned into the pointer that
// VersionLayerList::Touch reports, so touched versions can be found at their present positions.
StepKernel::ListProperty::Touches VersionsTreeModel::TakeTouches()
{
  return mTouches.Take(static_cast<int32_t>(mVersions.size()),
                       [this](int32_t row) -> const void* { return mVersions[static_cast<std::size_t>(row)].get(); });
}

void VersionsTreeModel::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  PWSRecord record;
  // An invalid position throws std::out_of_range through at(). The XML numbering starts at 1, so
  // position 0 is written as item 1.
  WriteVersionRecord(*mVersions.at(static_cast<std::size_t>(position)), record);
  StepKernel::WritePWSListItemToXml(item, position + 1, record, sVersionDescriptions);
}

void VersionsTreeModel::ReadFromPWSDatum(const PWSDatum& datum)
{
  // The versions made first, then put in place and announced as one change; the old ones go
  // after the tree view has forgotten them.
  std::vector<std::unique_ptr<VersionLayerList>> versions;
  ForEachStoredRecord(datum, [this, &versions](const PWSRecord& record) {
    VersionLayerList& version =
      *versions.emplace_back(std::make_unique<VersionLayerList>(TextOf(record, "pnam"), TextOf(record, "LKey")));
    version.mTouches = &mTouches;
    version.SetItemId(record.GetItemId());
    PWSDatum layers;
    record.GetKey(FourCC("LayL"), layers);
    ForEachStoredRecord(layers, [&version](const PWSRecord& item) {
      auto layer = std::make_unique<VersionLayer>(TextOf(item, "pnam"), FlagOr(item, "FMis", false));
      layer->SetItemId(item.GetItemId());
      version.AddLayer(std::move(layer));
    });
  });
  mTouches.TouchWhole();
  versions.swap(mVersions);
  NotifyModelChanged();
}

LayerVersioningActivity::BaseLayerList::BaseLayerList() : StepKernel::ListProperty(sVersionDescriptions) {}

// Base layer records hold a name and an id, nothing else; storing and XML output both build on
// them.
PWSRecord LayerVersioningActivity::BaseLayerList::RecordOf(int index) const
{
  PWSRecord record;
  record.SetKey(FourCC("pnam"), PWSDatum(GetString(index)));
  record.SetItemId(GetRowItemId(index));
  return record;
}

void LayerVersioningActivity::BaseLayerList::SaveToPWSDatum(PWSDatum& datum) const
{
  PWSList list;
  for (int index = 0; index < GetNumberOfItems(); ++index)
    list.AppendItem(RecordOf(index));
  datum = list;
}

void LayerVersioningActivity::BaseLayerList::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  StepKernel::WritePWSListItemToXml(item, position + 1, RecordOf(position), sVersionDescriptions);
}

void LayerVersioningActivity::BaseLayerList::ReadFromPWSDatum(const PWSDatum& datum)
{
  // The action spans the clearing and the refilling, so the two belong to one change. Stored ids
  // are passed along with the names so that the rows keep them.
  BeginAction();
  Clear();
  ForEachStoredRecord(datum, [this](const PWSRecord& record) { AddString(TextOf(record, "pnam"), record.GetItemId()); });
  EndAction();
}

LayerVersioningActivity::LayerVersioningActivity()
  : ProcessorActivity(FourCC("LayV"), "LayerVersioning", 0), mTemplate(kDefaultTemplate, false, false),
    mPreviewResolution(kPreviewResolution)
{
  StepKernel::ActivityParameterList& parameters = GetParameters();
  // The two modes are numbers: for the base layers 1 means by name and 2 by range, for the version
  // layers 1 means every non-base layer and 2 the versions tree. The radio buttons and cards of
  // the pane rely on these values.
  parameters.push_back(new ActivityParameter(0, FourCC("BMod"), &mBaseLayerMode, "BaseLayerMode"));
  parameters.push_back(new ActivityParameter(18, FourCC("BRan"), &mBaseLayerRange, "BaseLayerRange"));
  parameters.push_back(new ActivityParameter(0, FourCC("VMod"), &mVersionLayerMode, "VersionLayerMode"));
  parameters.push_back(new ActivityParameter(18, FourCC("BasL"), &mBaseLayers, "BaseLayerList"));
  parameters.push_back(new ActivityParameter(18, FourCC("VerL"), &mVersions, "VersionLayerList"));
  parameters.push_back(new ActivityParameter(14, FourCC("FExL"), &mFailIfExtraLayers, "FailIfExtraLayers"));
  parameters.push_back(new ActivityParameter(14, FourCC("IgnC"), &mIgnoreCase, "IgnoreCase"));
  parameters.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
  parameters.push_back(new ActivityParameter(14, FourCC("SvPv"), &mSaveWithPreview, "SaveWithPreview"));
  parameters.push_back(new ActivityParameter(18, FourCC("Reso"), &mPreviewResolution, "SavePreviewResolution"));
  parameters.push_back(new ActivityParameter(14, FourCC("SvSs"), &mIncludeCertifiedPDFInfo, "IncludeCertifiedPDFInfo"));
  mPreviewResolution.SetMinimumValue(2);
}

LayerVersioningActivity::~LayerVersioningActivity() = default;

void LayerVersioningActivity::SetupDefaultsSelf(StepKernel::actdefaultpartyp*)
{
  mFailIfExtraLayers = 0;
  mVersionLayerMode = 1;
  mBaseLayerMode = 1;
  mPreviewResolution.SetValue(kPreviewResolution);
  mIncludeCertifiedPDFInfo = 1;
  mIgnoreCase = 1;
  mSaveWithPreview = 0;
  mBaseLayerRange.SetString(Uni16String());
  mBaseLayers.Clear();
  mVersions.Clear();
  mTemplate.SetupDefault();
}

namespace {

// Looks a text up by its full key, so VERSION becomes LayV/wind/VERSION in the PagoraProcessorUI
// table. It needs no pushed setup and can be used after the pane's constructor has popped its own,
// as the add handlers do.
Uni16String LayerVersioningText(const char* key)
{
  return VelSys::Localization::GetString(std::string("LayV/wind/") + key, "PagoraProcessorUI", std::string());
}

// A cell of the versions tree: the name or a version's template key edited in place, or, on a
// layer row, its fail-if-missing check box. A layer row's template key is not stored, so its
// cell takes no typing (and Tab passes it by). Every change of the bound item is the user's (the cells
// are the only editors of an item while the pane shows it), so it marks the step changed.
class VersionLayerPane : public VelUI::VelUIPaneContaining {
public:
  VersionLayerPane(VelUI::VelUIPane* parent, int column, std::function<void()> edited)
    : VelUI::VelUIPaneContaining(parent, 0), mColumn(column), mEdited(std::move(edited))
  {
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    // Columns 0 and 1 hold a text and column 2 a check box, so exactly one of mText and mCheckBox
    // is set; the rest of the class tests them for null.
    if (column == 2) {
      mCheckBox = new VelUI::VelUIPaneCheckBox(this, 0, LayerVersioningText("FAIL_IF_LAYER_MISSING"));
      mCheckBox->AddListener(this);
      box->AddItem(mCheckBox, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    } else {
      mText = new VelUI::VelUIPaneStringView(this);
      if (column == 0)
        mText->SetConvertor(new VersioningLayerModel::VersionNameConvertor);
      else
        mText->SetConvertor(new VersioningLayerModel::TemplateKeyConvertor);
      mText->SetTruncateMode(VelUI::kTruncateMiddle);
      box->AddItem(mText, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    }
    SetLayout(box);
  }

  // Binding to null takes this cell off the item's listener list, so the item cannot call a
  // destroyed cell.
  ~VersionLayerPane() override { Bind(nullptr); }

  void Bind(VersioningLayerModel* item)
  {
    // The same item may be bound again just to refresh the cell; the listener is then left alone,
    // but the text and check box below are still updated.
    if (item != mItem) {
      if (mItem != nullptr)
        mItem->RemoveListener(this);
      mItem = item;
      if (mItem != nullptr)
        mItem->AddListener(this);
    }
    const bool layer = item != nullptr && item->IsLeaf();
    if (mText != nullptr) {
      mText->SetModel(item);
      mText->SetEditable(mColumn == 0 || !layer);
    }
    if (mCheckBox != nullptr) {
      mCheckBox->SetVisible(layer);
      if (layer)
        mCheckBox->SetSelectionState(item->GetFailIfMissing());
    }
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    // Messages from the bound item end here. When the item is destroyed the pointer is dropped, so
    // that neither Bind nor the destructor reaches into it; a change runs the callback that marks
    // the step changed.
    if (mItem != nullptr && sender == mItem) {
      if (message == VelUI::kModelDestroyedMessage)
        mItem = nullptr;
      else if (message == VelUI::kModelChangedMessage && mEdited)
        mEdited();
      return true;
    }
    // A click goes into the layer, not straight to the callback: SetFailIfMissing notifies, and
    // that message comes back through the branch above and marks the step changed. The state kOff
    // gives false and other states true.
    if (sender == mCheckBox && message == VelSys::FourCC("phit")) {
      if (auto* layer = dynamic_cast<VersionLayer*>(mItem))
        layer->SetFailIfMissing(mCheckBox->GetSelectionState() != VelUI::VelUIPaneCheckBox::kOff);
    }
    return VelUI::VelUIPaneContaining::ListenToMessageSelf(sender, message, parameter);
  }

private:
  int mColumn;
  std::function<void()> mEdited;
  VelUI::VelUIPaneStringView* mText = nullptr;
  VelUI::VelUIPaneCheckBox* mCheckBox = nullptr;
  VersioningLayerModel* mItem = nullptr;
};

// Makes the cells of one column and binds them to rows. A cell can be bound to another item later,
// so nothing about the item is kept in the renderer.
class VersionLayerRenderer : public VelUI::VelUIModelRenderer {
public:
  VersionLayerRenderer(int column, std::function<void()> edited) : mColumn(column), mEdited(std::move(edited)) {}

  VelUI::VelUIPane* CreatePane(VelUI::VelUIPane* parent) override
  {
    return new VersionLayerPane(parent, mColumn, mEdited);
  }

  void UpdatePane(VelUI::VelUIPane& pane, VelUI::VelUIModel* item, const Options&) override
  {
    // The static cast holds because the panes come from CreatePane above; an item of another class
    // is bound as null, which empties the cell.
    static_cast<VersionLayerPane&>(pane).Bind(dynamic_cast<VersioningLayerModel*>(item));
  }

private:
  int mColumn;
  std::function<void()> mEdited;
};

} // namespace

// The base layers (a list of names or a range text), the version layers (every layer that is
// no base layer, or the versions tree), the save options and the ignore-case flag. Everything
// reaches the activity at once; the tree edits mark the step changed too.
class LayerVersioningActivity::LayerVersioningActivityPane : public Halix::ActivityPane {
public:
  // The groups are built first, since the code after them uses the widgets they create. Then the
  // radio buttons, card and enabled states are set from the stored modes, and the models are
  // attached last.
  LayerVersioningActivityPane(VelUI::VelUIPane* parent, LayerVersioningActivity& activity,
                              const StepKernel::acteditpartyp* edit)
    : Halix::ActivityPane(parent, activity, edit), mVersioning(activity)
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    PushLocalizationSetup("PagoraProcessorUI");
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    box->AddItem(CreateBaseLayersGroup(), 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(CreateVersionLayersGroup(), 1, kSizeHintFill, kSizeHintFill);
    box->AddItem(CreateSaveOptionsGroup(), 0, kSizeHintFill, kSizeHintStandard);
    mIgnoreCase = new HalixCheckBox(this, activity.mIgnoreCase, Text("IGNORE_CASE_IN_LAYER_NAMES"),
                                    GetLink(FourCC("IgnC")));
    box->AddItem(mIgnoreCase, 0, kSizeHintFill, kSizeHintStandard);
    SetLayout(box);
    if (VelUI::VelUIWindow* window = GetWindow())
      window->PopLocalizationSetup();

    if (activity.mBaseLayerMode == 1)
      mByName->Select();
    else
      mByRange->Select();
    mBaseCards->ShowCard(activity.mBaseLayerMode == 1 ? 1 : 2);
    mBaseList->SetEnabled(activity.mBaseLayerMode == 1);
    mRange->SetEnabled(activity.mBaseLayerMode != 1);
    if (activity.mVersionLayerMode == 1)
      mAllNonBase->Select();
    else
      mDefinition->Select();
    UpdateVersionMode();
    mBaseList->SetListModel(&activity.mBaseLayers);
    mTree->SetModel(&activity.mVersions);
  }

  // Both models belong to the activity, not to the pane, so they are detached from the widgets
  // here. Listening stops first, so the detaching cannot send messages back into the pane.
  ~LayerVersioningActivityPane() override
  {
    StopListening();
    mBaseList->SetListModel(nullptr);
    mTree->SetModel(nullptr);
  }

  bool ListenToMessageSelf(const VelSys::Broadcaster* sender, unsigned long message,
                           VelSys::BroadcastParameter* parameter) override
  {
    if (sender == mBaseList && message == Halix::kDynamicListAddMessage) {
      mVersioning.mBaseLayers.AddString(LayerVersioningText("BASE_LAYER"));
      return true;
    }
    if (message == VelSys::FourCC("phit")) {
      if (sender == mAddLayer)
        AddVersionLayer();
      else if (sender == mRemoveLayer)
        RemoveVersionLayer();
      else if (sender == mAddVersion)
        AddVersion();
      else if (sender == mRemoveVersion)
        RemoveVersion();
      else if (sender == mByName || sender == mByRange)
        UpdateBaseMode();
      else if (sender == mAllNonBase || sender == mDefinition) {
        // Either button may send this, so the mode is read from the first button's state instead
        // of from the sender.
        mVersioning.mVersionLayerMode = mAllNonBase->IsSelected() ? 1 : 2;
        UpdateVersionMode();
      }
    }
    return Halix::ActivityPane::ListenToMessageSelf(sender, message, parameter);
  }

  void AddVersion()
  {
    VersionsTreeModel& versions = mVersioning.mVersions;
    versions.AddVersion(LayerVersioningText("VERSION"), LayerVersioningText("VERSION_TEMPLATE_KEY_VALUE"));
    VelUI::VelUITreePath path;
    path.ToChild(static_cast<int>(versions.GetVersions().size()) - 1);
    Select(path);
    Edited();
    // The new version's name takes the keyboard; Escape there, nothing typed, takes it back.
    mTree->GetFrame()->EditNewRow(path, [this, path] {
      Select(path);
      RemoveVersion();
    });
  }

  void RemoveVersion()
  {
    VelUI::VelUITreeSelection* selection = mTree->GetSelection();
    if (selection->IsEmpty())
      return;
    // Copied, so that it is still usable for choosing the next row after the version is gone.
    VelUI::VelUITreePath path = *selection->Begin();
    auto* version = GetSelectedVersion();
    if (version == nullptr)
      return;
    VersionsTreeModel& versions = mVersioning.mVersions;
    versions.RemoveLayerList(version);
    const int remaining = static_cast<int>(versions.GetVersions().size());
    if (remaining > 0) {
      // The row that moves up is selected next. Removing the last of three versions leaves 2, so
      // path 2 becomes 1; removing the first keeps 0, now the former second.
      if (path.At(0) >= remaining)
        path.At(0) = remaining - 1;
      Select(path);
    } else {
      selection->Clear();
    }
    Edited();
  }

  void AddVersionLayer()
  {
    VersionLayerList* version = GetSelectedVersion();
    if (version == nullptr)
      return;
    auto layer = std::make_unique<VersionLayer>(LayerVersioningText("LAYER"));
    VelUI::VelUITreePath path = mVersioning.mVersions.AddVersionLayerToVersion(version, layer);
    if (path.GetDepth() == 0)
      return;
    Select(path);
    // The parent is opened so that the new row is visible when its name is put into editing.
    VelUI::VelUITreePath parent = path;
    parent.ToParent();
    mTree->SetExpanded(parent, true);
    Edited();
    mTree->GetFrame()->EditNewRow(path, [this, path] {
      Select(path);
      RemoveVersionLayer();
    });
  }

  void RemoveVersionLayer()
  {
    VelUI::VelUITreeSelection* selection = mTree->GetSelection();
    if (selection->IsEmpty())
      return;
    const VelUI::VelUITreePath path = *selection->Begin();
    // Two steps mean version and layer; a selected version row is left alone. The version index is
    // checked as well because it is used on the vector directly.
    if (path.GetDepth() != 2)
      return;
    VersionsTreeModel& versions = mVersioning.mVersions;
    if (path.At(0) >= static_cast<int>(versions.GetVersions().size()))
      return;
    versions.RemoveVersionLayerFromVersion(versions.GetVersions()[static_cast<std::size_t>(path.At(0))].get(), path);
    Edited();
  }

  // The version of the first selected row; none for a layer row or no selection.
  VersionLayerList* GetSelectedVersion() const
  {
    const VelUI::VelUITreeSelection* selection = mTree->GetSelection();
    if (selection->IsEmpty())
      return nullptr;
    return dynamic_cast<VersionLayerList*>(VelUI::GetItem(mVersioning.mVersions, *selection->Begin()));
  }

  void UpdateVersionMode()
  {
    // In the other mode the tree is disabled but not emptied, so the versions are there again when
    // the user switches back.
    const bool definition = mVersioning.mVersionLayerMode == 2;
    for (VelUI::VelUIPane* control : std::initializer_list<VelUI::VelUIPane*>{
           mAddVersion, mRemoveVersion, mAddLayer, mRemoveLayer, mTree, mFailIfExtra})
      control->SetEnabled(definition);
  }

private:
  Uni16String Text(const char* key) { return GetLocalizedStringAsUni16String(key); }

  void Edited() { mVersioning.SetActivityDirty(true); }

  // Notifications are held back so that listeners do not see the moment between clearing and
  // selecting, when nothing is selected.
  void Select(const VelUI::VelUITreePath& path)
  {
    VelUI::VelUITreeSelection* selection = mTree->GetSelection();
    selection->SuspendNotifications();
    selection->Clear();
    selection->SetSelected(path, true);
    selection->ResumeNotifications();
  }

  void UpdateBaseMode()
  {
    const bool byName = mByName->IsSelected();
    // The card numbers are the same as the mode numbers, 1 for the list and 2 for the range.
    mVersioning.mBaseLayerMode = byName ? 1 : 2;
    mBaseList->SetEnabled(byName);
    mRange->SetEnabled(!byName);
    mBaseCards->ShowCard(byName ? 1 : 2);
  }

  static VelUI::VelUIAreaLayout* Indent() { return new VelUI::VelUIAreaLayout(20, 1); }

  VelUI::VelUIPane* CreateBaseLayersGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("BASE_LAYERS"));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* radios = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    mByName = new Halix::PaneRadioButton(group, Text("SELECT_BY_NAME"), GetLink(FourCC("BMod")));
    mByRange = new Halix::PaneRadioButton(group, Text("SELECT_BY_RANGE"), GetLink(FourCC("BMod")));
    for (Halix::PaneRadioButton* radio : {mByName, mByRange}) {
      radio->AddListener(this);
      radios->AddItem(radio, 0, kSizeHintFill, kSizeHintStandard);
    }
    box->AddItem(radios, 0);
    auto* cards = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    cards->AddItem(Indent(), 0);
    mBaseCards = new VelUI::VelUICardLayout;
    mBaseCards->AddCard(1, CreateByNameCard(group));
    mBaseCards->AddCard(2, CreateByRangeCard(group));
    cards->AddItem(mBaseCards, 1);
    box->AddItem(cards, 1);
    group->SetLayout(box);
    return group;
  }

  VelUI::VelUIPane* CreateByNameCard(VelUI::VelUIPane* parent)
  {
    auto* card = new VelUI::VelUIPaneContaining(parent, 0);
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 0, 5);
    mBaseList = new Halix::DynamicListPane(card, true, GetLink(FourCC("BasL")));
    mBaseList->AddListener(this);
    Halix::PaneListView& view = *mBaseList->GetListView();
    view.SetNumberOfColumns(1);
    view.SetRenderer(0, new Halix::StringViewRenderer(nullptr, nullptr));
    // The names keep the user's order.
    view.SetColumnSelectable(0, false);
    view.SetViewportStandardSize(0, static_cast<unsigned int>(3 * view.GetRowHeight()));
    box->AddItem(mBaseList, 1, VelUI::kSizeHintFill, VelUI::kSizeHintFill);
    card->SetLayout(box);
    return card;
  }

  VelUI::VelUIPane* CreateByRangeCard(VelUI::VelUIPane* parent)
  {
    auto* card = new VelUI::VelUIPaneContaining(parent, 0);
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    box->AddItem(new VelUI::VelUIPaneStaticText(card, 0, Text("RANGE"), VelUI::kTextAlignLeft), 0,
                 VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    mRange = new Halix::StringEditEntry(card, mVersioning.mBaseLayerRange, GetLink(FourCC("BRan")), VelUI::VelUIPaneEditEntry::kModeNormal);
    mRange->AddListener(this);
    box->AddItem(mRange, 1, VelUI::kSizeHintFill, VelUI::kSizeHintStandard);
    card->SetLayout(box);
    return card;
  }

  VelUI::VelUIPane* CreateVersionLayersGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("VERSION_LAYERS"));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* radios = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    mAllNonBase = new Halix::PaneRadioButton(group, Text("ALL_NON_BASE_LAYERS"), GetLink(FourCC("VMod")));
    mDefinition = new Halix::PaneRadioButton(group, Text("DEFINITION_OF_VERSION_LAYERS"), GetLink(FourCC("VMod")));
    for (Halix::PaneRadioButton* radio : {mAllNonBase, mDefinition}) {
      radio->AddListener(this);
      radios->AddItem(radio, 1, kSizeHintFill, kSizeHintStandard);
    }
    box->AddItem(radios, 0);

    mTree = new VelUI::VelUIPaneTreeView(group, 0);
    // The handlers look at the first selected row alone, so the tree must not allow more.
    mTree->SetSelectionMode(VelUI::VelUIPaneTreeView::kSelectionSingle);
    mTree->SetShowHeader(true);
    mTree->SetShowRoot(false);
    mTree->SetNumberOfColumns(3);
    // The three arrays are read by column number and must stay as long as the column count. The
    // width 40 for column 2 is a lower bound: if the column asks for 90, the call after the loop
    // raises it to 90.
    const char* titles[] = {"NAME", "TEMPLATE_KEY", "OPTION"};
    const int proportions[] = {1, 1, 0};
    const int widths[] = {120, 120, 40};
    // Copied into each column's renderer and from there into its cells; it points to this pane and
    // must not be called after the pane is gone.
    auto edited = [this] { Edited(); };
    for (int column = 0; column < 3; ++column) {
      mTree->SetColumnName(column, Text(titles[column]));
      mTree->SetRenderer(column, new VersionLayerRenderer(column, edited));
      mTree->SetColumnProportion(column, proportions[column]);
      mTree->SetColumnMinimumWidth(column, widths[column]);
      // The versions and their layers keep the user's order.
      mTree->SetColumnSelectable(column, false);
    }
    // The option column shows its check box with its title.
    mTree->SetColumnMinimumWidth(2, std::max(widths[2], mTree->GetDesiredColumnWidth(2)));
    mTree->AddListener(this);
    auto* treeRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    treeRow->AddItem(Indent(), 0);
    treeRow->AddItem(mTree, 1, kSizeHintFill, kSizeHintFill);
    box->AddItem(treeRow, 1);

    // Version and layer buttons use the same two images, so the handler tells them apart by the
    // member pointers assigned below.
    auto button = [this, group](const char* image) {
      auto* pushButton = new VelUI::VelUIPaneImagePushButton(group, 0, image, "Manager");
      pushButton->AddListener(this);
      return pushButton;
    };
    mAddVersion = button("Add");
    mRemoveVersion = button("Remove");
    mAddLayer = button("Add");
    mRemoveLayer = button("Remove");
    auto* buttons = new VelUI::VelUIBorderLayout(0, 5);
    auto* left = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    left->AddItem(Indent(), 0);
    auto* versionButtons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, -1);
    versionButtons->AddItem(mAddVersion, 0, kSizeHintFill, kSizeHintStandard);
    versionButtons->AddItem(mRemoveVersion, 0, kSizeHintFill, kSizeHintStandard);
    left->AddItem(versionButtons, 0);
    left->AddItem(new VelUI::VelUIPaneStaticText(group, 0, Text("VERSION"), VelUI::kTextAlignLeft), 0, kSizeHintFill,
                  kSizeHintStandard);
    buttons->SetLeft(left);
    auto* right = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    right->AddItem(Indent(), 0);
    right->AddItem(new VelUI::VelUIPaneStaticText(group, 0, Text("LAYER"), VelUI::kTextAlignLeft), 0, kSizeHintFill,
                   kSizeHintStandard);
    auto* layerButtons = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, -1);
    layerButtons->AddItem(mAddLayer, 0, kSizeHintFill, kSizeHintStandard);
    layerButtons->AddItem(mRemoveLayer, 0, kSizeHintFill, kSizeHintStandard);
    right->AddItem(layerButtons, 0);
    buttons->SetRight(right);
    box->AddItem(buttons, 0);

    mFailIfExtra = new HalixCheckBox(group, mVersioning.mFailIfExtraLayers, Text("FAIL_IF_EXTRA_LAYERS_FOUND"),
                                     GetLink(FourCC("FExL")));
    mFailIfExtra->AddListener(this);
    auto* failRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    failRow->AddItem(Indent(), 0);
    failRow->AddItem(new VelUI::VelUIAlignLayout(mFailIfExtra, VelUI::kAlignLeft, 0, kSizeHintStandard,
                                                 kSizeHintStandard),
                     1);
    box->AddItem(failRow, 0);
    group->SetLayout(box);
    return group;
  }

  VelUI::VelUIPane* CreateSaveOptionsGroup()
  {
    using VelUI::kSizeHintFill;
    using VelUI::kSizeHintStandard;
    auto* group = new VelUI::VelUIPaneLabelledGroup(this, 0, Text("SAVE_OPTIONS"));
    auto* box = new VelUI::VelUIBoxLayout(VelUI::kVertical, 5, 5);
    auto* previewRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    auto* preview = new HalixCheckBox(group, mVersioning.mSaveWithPreview, Text("SAVE_WITH_PREVIEW"),
                                      GetLink(FourCC("SvPv")));
    preview->AddListener(this);
    previewRow->AddItem(preview, 0, kSizeHintFill, kSizeHintStandard);
    previewRow->AddItem(new VelUI::VelUIAreaLayout(50, 1), 0);
    previewRow->AddItem(new VelUI::VelUIPaneStaticText(group, 0, Text("RESOLUTION"), VelUI::kTextAlignLeft), 0,
                        kSizeHintFill, kSizeHintStandard);
    auto* resolution = new Halix::IntegerEditEntry(group, mVersioning.mPreviewResolution, GetLink(FourCC("Reso")));
    resolution->SetPrototypeText(std::string("1234567890"));
    resolution->AddListener(this);
    previewRow->AddItem(resolution, 0, kSizeHintFill, kSizeHintStandard);
    box->AddItem(previewRow, 0);
    auto* certified = new HalixCheckBox(group, mVersioning.mIncludeCertifiedPDFInfo,
                                        Text("INCLUDE_CERTIFIED_PDF_INFORMATION"), GetLink(FourCC("SvSs")));
    certified->AddListener(this);
    box->AddItem(certified, 0, kSizeHintFill, kSizeHintStandard);
    auto* outputRow = new VelUI::VelUIBoxLayout(VelUI::kHorizontal, 0, 5);
    outputRow->AddItem(new Halix::Label(group, VelSys::Localization::GetString("OUTPUT", std::string(), std::string()),
                                        GetLink(FourCC("Tmpl"))),
                       0, kSizeHintFill, kSizeHintStandard);
    outputRow->AddItem(new Halix::TemplateButton(group, mVersioning.mTemplate, GetLink(FourCC("Tmpl"))), 0,
                       kSizeHintFill, kSizeHintStandard);
    box->AddItem(new VelUI::VelUIAlignLayout(outputRow, VelUI::kAlignLeft, 0), 0);
    group->SetLayout(box);
    return group;
  }

  LayerVersioningActivity& mVersioning;
  // Apart from mIgnoreCase, the widgets below are set by the Create methods, so the handlers and
  // update methods must not run before those.
  VelUI::VelUICardLayout* mBaseCards = nullptr;
  Halix::DynamicListPane* mBaseList = nullptr;
  Halix::StringEditEntry* mRange = nullptr;
  Halix::PaneRadioButton* mByName = nullptr;
  Halix::PaneRadioButton* mByRange = nullptr;
  Halix::PaneRadioButton* mAllNonBase = nullptr;
  Halix::PaneRadioButton* mDefinition = nullptr;
  VelUI::VelUIPaneImagePushButton* mAddVersion = nullptr;
  VelUI::VelUIPaneImagePushButton* mRemoveVersion = nullptr;
  VelUI::VelUIPaneImagePushButton* mAddLayer = nullptr;
  VelUI::VelUIPaneImagePushButton* mRemoveLayer = nullptr;
  VelUI::VelUIPaneTreeView* mTree = nullptr;
  HalixCheckBox* mFailIfExtra = nullptr;
  HalixCheckBox* mIgnoreCase = nullptr;
};

VelUI::VelUIPane* LayerVersioningActivity::CreateActivityPane(VelUI::VelUIPane* parent,
                                                             const StepKernel::acteditpartyp* edit)
{
  return new LayerVersioningActivityPane(parent, *this, edit);
}

} // namespace PagoraProcessor

void layerVersioningActivityInitialize()
{
  PagoraProcessor::RegisterProcessorActivity<PagoraProcessor::LayerVersioningActivity>();
}

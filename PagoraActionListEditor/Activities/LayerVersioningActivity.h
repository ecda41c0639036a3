#pragma once
// The step that saves one document per layer version: the base layers, the versions with
// their layers, and the save options.
#include "PanelKitLib/TouchedListModel.h"
#include "Framework/ProcessorActivity.h"
#include "Framework/RowItemIds.h"
#include "StepKernel/ItemTouches.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringListModel.h"
#include "VelUI/Models/VelUITreeModel.h"

#include <cstdint>
#include <memory>
#include <vector>

struct jobstr;
namespace VelDB {
class Layer;
}

namespace PagoraProcessor {

class VersionLayerList;

// An item of the versions tree: a name and a template key. The root item, the versions and
// their layer names are all such items; each setter announces its change ('modc') and touches
// the version whose stored record holds the item (StepKernel::ListProperty::TakeTouches).
class VersioningLayerModel : public VelUI::VelUIModel {
public:
  class VersionNameConvertor;
  class TemplateKeyConvertor;

  VersioningLayerModel(const Uni16String& name, const Uni16String& templateKey)
    : mName(name), mTemplateKey(templateKey)
  {
  }

  // The stored item the version or layer was read as (StepKernel/ListItemIdentity.h); 0 for
  // one added.
  uint64_t GetItemId() const { return mItemId; }
  void SetItemId(uint64_t id)
  {
    mItemId = id;
    Touch();
  }

  const Uni16String& GetName() const { return mName; }
  void SetName(const Uni16String& name);
  const Uni16String& GetTemplateKey() const { return mTemplateKey; }
  void SetTemplateKey(const Uni16String& key);

  virtual int GetNumberOfChildren() const { return 0; }
  virtual bool IsLeaf() const { return true; }
  virtual bool GetFailIfMissing() const { return false; }

protected:
  // Tells the versions tree that the version holding this item changed.
  virtual void Touch() {}

private:
  Uni16String mName;
  Uni16String mTemplateKey;
  uint64_t mItemId = 0;
};

// The name and template key columns of the versions tree, edited in place.
class VersioningLayerModel::VersionNameConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
};

class VersioningLayerModel::TemplateKeyConvertor : public VelUI::VelUIStringConvertor {
public:
  Uni16String GetString(const VelUI::VelUIModel& model) const override;
  void SetString(VelUI::VelUIModel& model, const Uni16String& text) override;
};

// One layer name of a version. Its template key is never stored; the matched flag is set
// only by VersionLayerList::IsVersionLayer and is not stored either.
class VersionLayer : public VersioningLayerModel {
public:
  explicit VersionLayer(const Uni16String& name, bool failIfMissing = false)
    : VersioningLayerModel(name, Uni16String()), mFailIfMissing(failIfMissing)
  {
  }

  bool GetFailIfMissing() const override { return mFailIfMissing; }
  void SetFailIfMissing(bool fail);
  bool IsMatched() const { return mMatched; }

private:
  friend class VersionLayerList;
  void Touch() override;

  // The version whose layer this is.
  VersionLayerList* mVersion = nullptr;
  bool mFailIfMissing = false;
  // Marking a match does not change what the version is.
  mutable bool mMatched = false;
};

// One version: a name, a template key and its layers in order, which it owns.
class VersionLayerList : public VersioningLayerModel {
public:
  using VersioningLayerModel::VersioningLayerModel;

  int GetNumberOfChildren() const override { return static_cast<int>(mLayers.size()); }
  bool IsLeaf() const override { return false; }

  const std::vector<std::unique_ptr<VersionLayer>>& GetLayers() const { return mLayers; }
  VersionLayer* GetLayer(int index) const;
  // Appended without a notice (the tree model announces what it changes), but touched.
  void AddLayer(std::unique_ptr<VersionLayer> layer);
  // Null outside the layers.
  std::unique_ptr<VersionLayer> ExtractLayer(int index);

  // Whether the document layer is one of this version's layers: the first layer whose name
  // the document layer's name matches (VelSys::match) is marked matched and answers true. The
  // job is not used.
  bool IsVersionLayer(jobstr* job, const VelDB::Layer* layer, bool ignoreCase) const;

private:
  friend class VersionLayer;
  friend class VersionsTreeModel;
  void Touch() override;

  std::vector<std::unique_ptr<VersionLayer>> mLayers;
  // Those of the tree that holds this version; none for the root.
  StepKernel::ItemTouches* mTouches = nullptr;
};

// The versions as the toolkit's tree (a hidden root item whose children are the versions,
// whose children are their layers), stored as a list of records ('pnam', 'LKey', 'LayL' with
// records of 'pnam' and 'FMis'). A version added or removed touches the whole; a change of a
// version or of its layers touches that version.
class VersionsTreeModel : public VelUI::VelUITreeModel, public StepKernel::ListProperty {
public:
  VersionsTreeModel();
  ~VersionsTreeModel() override;

  VelUI::VelUIModel* GetRootItem() const override;
  int GetNumberOfChildren(VelUI::VelUIModel* item) const override;
  VelUI::VelUIModel* GetChildItem(VelUI::VelUIModel* item, int index) const override;
  bool IsLeaf(VelUI::VelUIModel* item) const override;

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;
  bool KnowsTouches() const override { return true; }
  Touches TakeTouches() override;
  void WriteItemToXml(int32_t position, Xml::Element& item) const override;

  const std::vector<std::unique_ptr<VersionLayerList>>& GetVersions() const { return mVersions; }
  // -1 for an item that is no version of this tree.
  int IndexOf(const VersioningLayerModel* version) const;
  // Appends a version and announces its row.
  VersionLayerList& AddVersion(const Uni16String& name, const Uni16String& templateKey);
  // Deletes every version and announces the change ('modc').
  void Clear();
  // Removes and deletes the version; one not in the tree changes nothing.
  void RemoveLayerList(VersionLayerList* version);
  // Appends the layer to the version and answers the layer's path; for a version not in the
  // tree an empty path, and the caller keeps the layer.
  VelUI::VelUITreePath AddVersionLayerToVersion(VersionLayerList* version, std::unique_ptr<VersionLayer>& layer);
  // Removes and deletes the version's layer that the last index of `path` names.
  void RemoveVersionLayerFromVersion(VersionLayerList* version, const VelUI::VelUITreePath& path);

private:
  std::unique_ptr<VersionLayerList> mRoot;
  std::vector<std::unique_ptr<VersionLayerList>> mVersions;
  StepKernel::ItemTouches mTouches;
};

class LayerVersioningActivity : public ProcessorActivity {
public:
  // The base layer names, stored as a list of records with 'pnam'. Its touches are those of
  // its rows (TouchedRows).
  class BaseLayerList : public Halix::TouchedRows<IdentifiedStringList>, public StepKernel::ListProperty {
  public:
    BaseLayerList();
    // The list model's, not the stored value's.
    using VelUI::VelUIStringListModel::GetItem;
    using VelUI::VelUIStringListModel::GetString;
    void SaveToPWSDatum(PWSDatum& datum) const override;
    void ReadFromPWSDatum(const PWSDatum& datum) override;
    bool KnowsTouches() const override { return true; }
    Touches TakeTouches() override { return TakeRowTouches(); }
    void WriteItemToXml(int32_t position, Xml::Element& item) const override;

  private:
    PWSRecord RecordOf(int index) const;
  };

  LayerVersioningActivity();
  ~LayerVersioningActivity() override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override;
  VelUI::VelUIPane* CreateActivityPane(VelUI::VelUIPane* parent, const StepKernel::acteditpartyp* edit) override;

  VersionsTreeModel& GetVersions() { return mVersions; }

private:
  class LayerVersioningActivityPane;

  BaseLayerList mBaseLayers;
  VersionsTreeModel mVersions;
  StepKernel::Template mTemplate;
  int32_t mFailIfExtraLayers = 0;
  int32_t mVersionLayerMode = 1;  // 1 every layer that is no base layer, 2 the versions
  int32_t mBaseLayerMode = 1;     // 1 the base layer list, 2 the range text
  int32_t mIgnoreCase = 1;
  int32_t mSaveWithPreview = 0;
  StepKernel::IntegerProperty mPreviewResolution;
  int32_t mIncludeCertifiedPDFInfo = 1;
  StepKernel::StringDataEntry mBaseLayerRange;
};

} // namespace PagoraProcessor

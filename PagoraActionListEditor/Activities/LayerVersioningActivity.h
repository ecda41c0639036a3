#pragma once
// The step that saves one document per layer version: the base layers, the versions with
// their layers, and the save options.
#include "Framework/ProcessorActivity.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/Properties.h"
#include "StepKernel/Template.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <memory>
#include <vector>

struct jobstr;
namespace VelDB {
class Layer;
}

namespace PagoraProcessor {

// One layer name of a version. Its template key is never stored; the matched flag is set
// only by VersionLayerList::IsVersionLayer and is not stored either.
struct VersionLayer {
  Uni16String name;
  Uni16String templateKey;
  bool failIfMissing = false;
  bool matched = false;
};

// One version: a name, a template key and its layers in order.
class VersionLayerList {
public:
  VersionLayerList(const Uni16String& name, const Uni16String& templateKey) : mName(name), mTemplateKey(templateKey) {}

  const Uni16String& GetName() const { return mName; }
  const Uni16String& GetTemplateKey() const { return mTemplateKey; }
  const std::vector<VersionLayer>& GetLayers() const { return mLayers; }
  void AddLayer(const VersionLayer& layer) { mLayers.push_back(layer); }

  // Whether the document layer is one of this version's layers: the first layer whose name
  // the document layer's name matches (VelSys::match) is marked matched and answers true. The
  // job is not used.
  bool IsVersionLayer(jobstr* job, const VelDB::Layer* layer, bool ignoreCase) const;

private:
  Uni16String mName;
  Uni16String mTemplateKey;
  // Marking a match does not change what the version is.
  mutable std::vector<VersionLayer> mLayers;
};

// The versions, stored as a list of records ('pnam', 'LKey', 'LayL' with records of 'pnam'
// and 'FMis').
class VersionsTreeModel : public StepKernel::ListProperty {
public:
  VersionsTreeModel();
  ~VersionsTreeModel() override;

  const std::vector<std::unique_ptr<VersionLayerList>>& GetVersions() const { return mVersions; }
  VersionLayerList& AddVersion(const Uni16String& name, const Uni16String& templateKey);
  void Clear() { mVersions.clear(); }

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

private:
  std::vector<std::unique_ptr<VersionLayerList>> mVersions;
};

class LayerVersioningActivity : public ProcessorActivity {
public:
  // The base layer names, stored as a list of records with 'pnam'.
  class BaseLayerList : public StepKernel::ListProperty {
  public:
    BaseLayerList();
    const std::vector<Uni16String>& GetNames() const { return mNames; }
    void Clear() { mNames.clear(); }
    void Append(const Uni16String& name) { mNames.push_back(name); }
    void SaveToPWSDatum(PWSDatum& datum) const override;
    void ReadFromPWSDatum(const PWSDatum& datum) override;

  private:
    std::vector<Uni16String> mNames;
  };

  LayerVersioningActivity();
  ~LayerVersioningActivity() override;

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override;

  VersionsTreeModel& GetVersions() { return mVersions; }

private:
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

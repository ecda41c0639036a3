#pragma once
// A file-name template: a name pattern with smart names and the folder it applies to. The
// editor shows it in two parts, sub-key 'pnam' (the name) and 'FTPc' (the folder).
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/Properties.h"
#include <string>

namespace StepKernel {

class Template : public BasicActionPreference, public VelSys::Broadcaster {
public:
  static constexpr int32_t kNamePart = static_cast<int32_t>(VelSys::FourCC("pnam"));
  static constexpr int32_t kFolderPart = static_cast<int32_t>(VelSys::FourCC("FTPc"));

  // `defaultName` is the pattern SetupDefault goes back to. A name-only template has no
  // folder part; `keepFlag` is kept for its owner and not interpreted here.
  explicit Template(std::string defaultName = {}, bool nameOnly = false, bool keepFlag = false);
  Template(const Template& other);
  Template& operator=(const Template& other);
  ~Template() override;

  const std::string& GetTemplateName() const { return mName; }
  // 'modc' when the name changed.
  void SetTemplateName(const std::string& name);
  const std::string& GetDefaultName() const { return mDefaultName; }
  // The name back to the default pattern and no folder.
  void SetupDefault();

  bool IsNameOnly() const { return mNameOnly; }
  bool GetKeepFlag() const { return mKeepFlag; }
  const Uni16String& GetNameLabel() const { return mNameLabel; }
  void SetNameLabel(const Uni16String& label) { mNameLabel = label; }
  void SetNameLabel(const std::string& label) { mNameLabel = VelSys::Uni16StringFromUTF8(label); }

  FileProperty& GetFolder() { return mFolder; }
  const FileProperty& GetFolder() const { return mFolder; }

  bool SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const override;
  bool ReadFromXml(const Xml::Element& element) override;
  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

private:
  std::string mDefaultName;
  std::string mName;
  bool mNameOnly;
  bool mKeepFlag;
  Uni16String mNameLabel;
  FileProperty mFolder;
};

// A template that is a name only.
class NameTemplate : public Template {
public:
  explicit NameTemplate(std::string defaultName = {}, bool keepFlag = false)
    : Template(std::move(defaultName), true, keepFlag)
  {
  }
};

// The parameter record of a template (type code 18).
class TemplateParameter : public ActivityParameter {
public:
  TemplateParameter(Template& value, uint32_t key, std::string name)
    : ActivityParameter(18, key, static_cast<BasicActionPreference*>(&value), std::move(name))
  {
  }
  TemplateParameter(Template* value, uint32_t key, std::string name)
    : ActivityParameter(18, key, static_cast<BasicActionPreference*>(value), std::move(name))
  {
  }
};

} // namespace StepKernel

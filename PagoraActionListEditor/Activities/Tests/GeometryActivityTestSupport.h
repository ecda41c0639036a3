#pragma once
// Helpers of the activity parameter tests: new steps made as the editor makes them, the stored
// value of one parameter, and the table-driven checks of declared parameters and of stored steps.
#include "Activities/ProcessorActionLib.h"
#include "Framework/FolderList.h"
#include "Framework/Tests/FrameworkTestSupport.h"
#include "StepKernel/Activity.h"
#include "StepKernel/ActivityParameter.h"
#include "StepKernel/ListProperty.h"
#include "StepKernel/PWSDatum.h"
#include "StepKernel/ParameterXML.h"
#include "StepKernel/PreferenceEntry.h"
#include "StepKernel/Properties.h"
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/FourCharCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace GeometryTest {

// A step of the kind as the editor adds it: created by the framework and given its defaults.
inline std::unique_ptr<StepKernel::Activity> NewStep(const char* id)
{
  ProcessorActionLibInitialize();
  std::unique_ptr<StepKernel::Activity> step(StepKernel::Activity::CreateActivity(VelSys::FourCC(id)));
  if (step) {
    StepKernel::actdefaultpartyp defaults;
    defaults.newStep = true;
    step->SetupDefaults(&defaults);
  }
  return step;
}

// The stored value text of the parameter `key` of `step`; "<missing>" when none is stored.
inline std::string StoredValue(const StepKernel::Activity& step, const std::string& key)
{
  auto stored = FrameworkTest::StoredStep(step);
  if (!stored)
    return "<unreadable>";
  const Xml::Element* parameter = FrameworkTest::StoredParameter(*stored, key);
  return parameter ? StepKernel::GetStoredValueText(*parameter) : "<missing>";
}

// A choice value that is a four-character code, as it is stored.
inline std::string Code(const char* code)
{
  return std::to_string(static_cast<int32_t>(VelSys::FourCC(code)));
}

template <class Property>
Property* FindProperty(StepKernel::Activity& step, const char* key)
{
  ActivityParameter* parameter = StepKernel::FindParameter(step.GetParameters(), VelSys::FourCC(key));
  return parameter ? dynamic_cast<Property*>(parameter->GetProperty()) : nullptr;
}

// One declared parameter as a table states it. A value given as "*" is not compared (a list,
// checked by a focused test).
struct ParameterRow {
  const char* key;
  int type;
  const char* name;
  std::string value;
};

// Keys, type codes, names and stored defaults, in declaration order.
inline void ExpectDeclaredParameters(const StepKernel::Activity& step, const std::vector<ParameterRow>& expected)
{
  const auto& parameters = step.GetParameters();
  ASSERT_EQ(parameters.size(), expected.size());
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const ParameterRow& row = expected[i];
    SCOPED_TRACE(row.key);
    EXPECT_EQ(parameters[i].GetKey(), VelSys::FourCC(row.key));
    EXPECT_EQ(parameters[i].GetType(), row.type);
    EXPECT_EQ(parameters[i].GetName(), row.name);
    EXPECT_TRUE(parameters[i].IsValid());
    if (row.value != "*") {
      EXPECT_EQ(StoredValue(step, row.key), row.value);
    }
  }
}

inline std::vector<ParameterRow> JoinRows(std::vector<ParameterRow> own, const std::vector<ParameterRow>& appended)
{
  own.insert(own.end(), appended.begin(), appended.end());
  return own;
}

// The document-opening block without and with its folder-replacement records, and with or
// without its ink-book records.
inline std::vector<ParameterRow> OpenSettingsRows(bool withFolderReplacement, bool withInkBooks = true)
{
  std::vector<ParameterRow> rows = {
    {"PicF", 18, "PictureRootFolders", "*"},
    {"MapP", 14, "MapPictures", "1"},
    {"IScE", 14, "IgnoreScreeningErrors", "0"},
    {"LXLA", 14, "Load Extra Layer Attributes", "0"},
    {"SMBC", 14, "Make Image Names SMB Compatible", "0"},
    {"UArL", 14, "UpdateVelLink on Open", "1"},
    {"Pmap", 18, "FolderMapping", "*"},
  };
  if (withFolderReplacement) {
    rows.push_back({"OpiF", 14, "Apply folder replacement first", "0"});
    rows.push_back({"POpi", 18, "FolderReplacement", "*"});
  }
  rows = JoinRows(rows, {
                      {"PFDl", 14, "FontFolderDelayedLoad", "1"},
                      {"Affn", 18, "FontFolders", "*"},
                      {"PFFe", 9, "FontFolderTTEncoding", "0"},
                      {"Pcpu", 14, "EnableColorManagement", "0"},
                      {"Pcmg", 18, "PagoraColorSettingsFile", ""},
                      {"CsdW", 14, "StopOnDifferentWorkingSpaceProfiles", "0"},
                    });
  if (withInkBooks) {
    rows.push_back({"VxOn", 14, "UseVexoInkBooks", "0"});
    rows.push_back({"VxIB", 18, "PreferredVexoInkBook", "designer"});
  }
  rows.push_back({"RCAD", 14, "RefreshCADLink", "0"});
  return rows;
}

// The records of the flattening options block.
inline const std::vector<ParameterRow>& FlattenOptionRows()
{
  static const std::vector<ParameterRow> rows = {
  {"FlRe", 2, "FlatteningResolution", "150"},
  {"FlMR", 2, "FlatteningMaxResolution", "2400"},
  {"FlNo", 0, "FlatteningNoise", "1"},
  {"FlUn", 9, "FlatteningUnit", "0"},
  {"FlNr", 14, "FlatteningNoNoiseRange", "0"},
  {"FlNs", 2, "FlatteningNoNoiseStart", "0"},
  {"FlNe", 2, "FlatteningNoNoiseEnd", "0"},
  {"FVCT", 14, "FlatteningVectorizeOpacityChannels", "1"},
};
  return rows;
}

// Changes a property object that the shared rules do not know; answers whether it did.
using ChangeOther = std::function<bool(StepKernel::BasicActionPreference&)>;

// Gives every parameter a value other than its default.
inline void ChangeEveryValue(StepKernel::Activity& step, const ChangeOther& changeOther = {})
{
  for (ActivityParameter& parameter : step.GetParameters()) {
    SCOPED_TRACE(parameter.GetName());
    StepKernel::BasicActionPreference* property = parameter.GetProperty();
    if (int32_t* value = parameter.GetInteger())
      *value = parameter.GetType() == 14 ? 1 - *value : *value + 7;
    else if (double* real = parameter.GetDouble())
      *real += 0.1;
    else if (float* single = parameter.GetFloat())
      *single += 0.3f;
    else if (auto* choice = dynamic_cast<VelGen::PopupDataModel*>(parameter.GetChoice())) {
      ASSERT_GT(choice->CountItems(), 1);
      choice->SetSelectionIndex(choice->GetSelectionIndex() == 1 ? 0 : 1);
    } else if (auto* integer = dynamic_cast<StepKernel::IntegerProperty*>(property))
      integer->SetValue(integer->GetValue() + 3);
    else if (auto* realProperty = dynamic_cast<StepKernel::DoubleProperty*>(property))
      realProperty->SetValue(realProperty->GetValue() + 0.7);
    else if (auto* text = dynamic_cast<StepKernel::StringDataEntry*>(property))
      text->SetString(VelSys::Uni16StringFromUTF8("Lack \xC3\xA9 2"));
    else if (auto* file = dynamic_cast<StepKernel::FileProperty*>(property))
      file->SetURL(VelSys::FileSpecURL("file:///srv/books/Spot%20colours.ink"));
    else if (auto* folders = dynamic_cast<PagoraProcessor::FolderList*>(property))
      folders->AddFolder(VelSys::FileSpecURL("file:///srv/fonts/Extra/"));
    else if (auto* list = dynamic_cast<StepKernel::ListProperty*>(property)) {
      // One more row of the list's own fields, read as a stored list is read.
      PWSDatum current;
      list->SaveToPWSDatum(current);
      PWSList rows(current);
      PWSRecord record;
      for (const VelGen::PreferenceEntry* field = list->GetPropertyNames(); field && !field->IsEnd(); ++field) {
        if (field->type == VelGen::PreferenceEntry::kText)
          record.SetKey(field->key, PWSDatum(VelSys::Uni16StringFromUTF8("Row \xC3\xA9")));
        else if (field->type == VelGen::PreferenceEntry::kEnumeration && field->prototype.GetChoices())
          record.SetKey(field->key, PWSDatum::MakeEnumeration(field->prototype.GetChoices()->GetChoiceValue(1)));
        else
          record.SetKey(field->key, PWSDatum(612000));
      }
      rows.AppendItem(record);
      list->ReadFromPWSDatum(rows);
    } else if (!property || !changeOther || !changeOther(*property))
      ADD_FAILURE() << "no rule changes this parameter";
  }
}

// A new step of the kind with every value changed is stored and read into another new step:
// every parameter differs from its default and the second step stores the same text.
inline void ExpectStoredStepReadsBack(const char* id, const std::vector<ParameterRow>& parameters,
                                      const ChangeOther& changeOther = {})
{
  auto step = NewStep(id);
  ASSERT_NE(step, nullptr);
  std::string defaults;
  auto storedDefaults = FrameworkTest::StoredStep(*step, &defaults);
  ASSERT_NE(storedDefaults, nullptr);

  ChangeEveryValue(*step, changeOther);
  std::string changed;
  auto stored = FrameworkTest::StoredStep(*step, &changed);
  ASSERT_NE(stored, nullptr);
  for (const ParameterRow& parameter : parameters) {
    const Xml::Element* before = FrameworkTest::StoredParameter(*storedDefaults, parameter.key);
    const Xml::Element* after = FrameworkTest::StoredParameter(*stored, parameter.key);
    ASSERT_NE(before, nullptr) << parameter.key;
    ASSERT_NE(after, nullptr) << parameter.key;
    EXPECT_FALSE(before->equals(*after)) << parameter.key << " kept its default";
  }

  auto read = NewStep(id);
  read->ReadPropertiesFromXML(stored.get());
  std::string readBack;
  FrameworkTest::StoredStep(*read, &readBack);
  EXPECT_EQ(readBack, changed);
  EXPECT_NE(readBack, defaults);
}

} // namespace GeometryTest

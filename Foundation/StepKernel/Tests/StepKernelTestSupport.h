/*
 * Fixtures for tests that write activity parameters to XML and read them back. EveryTypeActivity
 * registers its own members as parameters, StepElement writes that list into an element, and
 * ThroughText or Parse turns XML text into a fresh element tree. TestChoice and ComposedProperty
 * stand behind two of those parameters and keep plain public state that a test can set or inspect.
 * The parameters are given the addresses of members, so a list is only usable while the object
 * that built it lives.
 */
#pragma once
// Fixtures shared by the activity framework tests.
#include "StepKernel/StepKernel.h"
#include "VelSys/FourCharCode.h"
#include "VelXml/Document.h"
#include "VelXml/DocumentReader.h"
#include "VelXml/Element.h"
#include "VelXml/InStream.h"
#include "VelXml/OutStream.h"

#include <memory>
#include <string>
#include <vector>

namespace StepKernelTest {

using VelSys::FourCC;

// The element written as XML text and parsed back, as a file would carry it.
inline std::unique_ptr<Xml::Element> ThroughText(const Xml::Element& element, std::string* text = nullptr)
{
  // The document gets a clone, so the caller's const element is neither moved nor changed.
  Xml::Document document(element.clone());
  Xml::StringOutStream out;
  document.toStream(out);
  // Filled before the parse, so a test can still inspect the text when the result is null.
  if (text)
    *text = out.GetString();
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::StringInStream(out.GetString())))
    return nullptr;
  // The root is detached from its document, which ends with this statement; the caller then owns
  // the tree.
  return reader.releaseDocument()->releaseRoot();
}

inline std::unique_ptr<Xml::Element> Parse(const std::string& text)
{
  Xml::DocumentReader reader;
  if (!reader.parse(Xml::StringInStream(text)))
    return nullptr;
  return reader.releaseDocument()->releaseRoot();
}

// A choice over fixed items, as the general library's popup model is.
class TestChoice : public StepKernel::ChoiceModel {
public:
  // Both vectors are matched by position and must have the same length, because the count comes
  // from the values alone.
  TestChoice(std::vector<int32_t> values, std::vector<std::string> descriptions)
    : mValues(std::move(values)), mDescriptions(std::move(descriptions))
  {
  }
  int CountChoices() const override { return static_cast<int>(mValues.size()); }
  // at() throws std::out_of_range for a position outside the items, so a wrong index fails loudly
  // in a test.
  int32_t GetChoiceValue(int position) const override { return mValues.at(position); }
  const char* GetChoiceDescription(int position) const override { return mDescriptions.at(position).c_str(); }
  int GetSelectedChoice() const override { return mSelected; }
  // Counts calls rather than real changes: selecting the current position again still raises
  // mChanges, and the position is stored without a range check.
  void SelectChoice(int position) override
  {
    mSelected = position;
    ++mChanges;
  }

  int mSelected = 0;
  int mChanges = 0;

private:
  std::vector<int32_t> mValues;
  std::vector<std::string> mDescriptions;
};

} // namespace StepKernelTest

namespace StepKernelTest {

// A composed property object: its own declared parameters.
class ComposedProperty : public StepKernel::BasicActionPreference {
public:
  ComposedProperty()
  {
    // Values read through this list land directly in mInner and mInnerReal of this same object.
    mParameters.push_back(new StepKernel::ActivityParameter(0, FourCC("Cin1"), &mInner, "InnerValue"));
    mParameters.push_back(new StepKernel::ActivityParameter(2, FourCC("Cin2"), &mInnerReal, "InnerReal"));
  }
  StepKernel::ActivityParameterList* GetParameters() override { return &mParameters; }

  int32_t mInner = 5;
  double mInnerReal = 0.5;

private:
  StepKernel::ActivityParameterList mParameters;
};

// A list over a record-field table of two text fields.
inline const VelGen::PreferenceEntry kPairFields[] = {
  {-1, 7, nullptr, FourCC("Pcli"), "ClientFolderName"},
  {-1, 7, nullptr, FourCC("Pser"), "ServerFolderName"},
  {0, 5, nullptr, 0, nullptr},
};

// An activity that declares one parameter of every type code.
class EveryTypeActivity : public StepKernel::Activity {
public:
  static constexpr unsigned kID = FourCC("ETyp");

  EveryTypeActivity() : Activity(kID, "EveryType", 0x80), mChoice({10, 20, 30}, {"Ten", "Twenty", "Thirty"}), mList(kPairFields)
  {
    // Type code and member type go together and must stay in step: 0, 14, 270, 4096, 8206 and
    // 16384 stand beside an int32_t, 2 and 4098 beside a double, 3 beside a float.
    auto& list = GetParameters();
    list.push_back(new StepKernel::ActivityParameter(0, FourCC("Int0"), &mInteger, "Integer"));
    list.push_back(new StepKernel::ActivityParameter(2, FourCC("Dbl2"), &mDouble, "Double"));
    list.push_back(new StepKernel::ActivityParameter(3, FourCC("Flt3"), &mFloat, "Float"));
    list.push_back(new StepKernel::ActivityParameter(9, FourCC("Pop9"), &mChoice, "Choice"));
    list.push_back(new StepKernel::ActivityParameter(14, FourCC("Flg4"), &mFlag, "Flag"));
    list.push_back(new StepKernel::ActivityParameter(18, FourCC("Lst8"), &mList, "List"));
    list.push_back(new StepKernel::ActivityParameter(270, FourCC("Opt0"), &mOptional, "Optional"));
    list.push_back(new StepKernel::ActivityParameter(274, FourCC("Cmp4"), &mComposed, "Composed"));
    list.push_back(new StepKernel::ActivityParameter(4096, FourCC("Dist"), &mDistance, "Distance"));
    list.push_back(new StepKernel::ActivityParameter(4098, FourCC("DDis"), &mRealDistance, "RealDistance"));
    list.push_back(new StepKernel::ActivityParameter(8206, FourCC("Flg8"), &mOtherFlag, "OtherFlag"));
    list.push_back(new StepKernel::ActivityParameter(16384, FourCC("TSiz"), &mTextSize, "TextSize"));
    // Code 18 serves three different classes here: ListProperty above, then FileProperty and
    // StringDataEntry.
    list.push_back(new StepKernel::ActivityParameter(18, FourCC("File"), &mFile, "File"));
    list.push_back(new StepKernel::ActivityParameter(18, FourCC("Text"), &mText, "Text"));
    list.push_back(new StepKernel::TemplateParameter(mTemplate, FourCC("Tmpl"), "Template"));
    // Runs last, when the list is complete. A virtual call made during this constructor reaches
    // this class's override, not one of a class derived from it.
    SetupDefaults(nullptr);
  }

  void SetupDefaultsSelf(StepKernel::actdefaultpartyp* defaults) override
  {
    ++mDefaultsCalls;
    // `defaults` may be null, as in the constructor's call; that counts as not new.
    mLastDefaultsWasNew = defaults && defaults->newStep;
    mInteger = 1;
    mDouble = 2.5;
    mFloat = 3.5f;
    // Written directly instead of through SelectChoice, so that setting defaults does not raise
    // mChanges.
    mChoice.mSelected = 0;
    mFlag = 1;
    mList.Initialise();
    mOptional = -1;
    mComposed.mInner = 5;
    mComposed.mInnerReal = 0.5;
    // At 72000 units per inch this is half an inch.
    mDistance = 36000;
    mRealDistance = 0.25;
    mOtherFlag = 0;
    mTextSize = 12000;
    mFile.Reset();
    mText.SetString(u"default");
    mTemplate.SetupDefault();
  }

  // The initial 0 of mInteger, mDouble and mFloat differs from their defaults 1, 2.5 and 3.5, so a
  // test can tell whether the defaults were set.
  int32_t mInteger = 0;
  double mDouble = 0;
  float mFloat = 0;
  TestChoice mChoice;
  int32_t mFlag = 0;
  StepKernel::ListProperty mList;
  int32_t mOptional = 0;
  ComposedProperty mComposed;
  int32_t mDistance = 0;
  double mRealDistance = 0;
  int32_t mOtherFlag = 0;
  int32_t mTextSize = 0;
  StepKernel::FileProperty mFile;
  StepKernel::StringDataEntry mText;
  StepKernel::Template mTemplate{"%name%.pdf", false, false};
  int mDefaultsCalls = 0;
  bool mLastDefaultsWasNew = false;
};

// The step element of an activity, as the editor writes it.
inline std::unique_ptr<Xml::Element> StepElement(const StepKernel::Activity& activity)
{
  auto element = std::make_unique<Xml::Element>("pws.activity");
  element->setAttribute("Version", "1.0");
  StepKernel::ConvertParametersToXML(activity.GetParameters(), *element, nullptr);
  return element;
}

} // namespace StepKernelTest

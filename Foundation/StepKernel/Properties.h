#pragma once
// The property objects of the framework: values that write and read their own stored form.
// Those that editors show directly are also toolkit models: they broadcast 'modc' through
// VelSys::Broadcaster after a change (the framework sits below the UI toolkit, so the toolkit's
// model classes wrap or listen to these). The minimum, maximum, factor and percent flag of the
// numeric properties are declarations for editors: the properties store what they are given.
#include "StepKernel/BasicActionPreference.h"
#include "VelSys/Broadcaster.h"
#include "VelSys/FourCharCode.h"
#include "VelSys/FileSpecURL.h"
#include "VelSys/Uni16String.h"
#include <cstdint>
#include <string>

namespace StepKernel {

// The change message of the model properties.
constexpr unsigned long kModelChangedMessage = VelSys::FourCC("modc");

// A file or folder reference, stored as its URL text.
class FileProperty : public BasicActionPreference, public VelSys::Broadcaster {
public:
  FileProperty() = default;
  explicit FileProperty(const VelSys::FileSpecURL& url) : mURL(url) {}
  FileProperty(const FileProperty& other);
  FileProperty& operator=(const FileProperty& other);
  ~FileProperty() override;

  const VelSys::FileSpecURL& GetURL() const { return mURL; }
  // 'modc' when the URL changed.
  void SetURL(const VelSys::FileSpecURL& url);
  // No file.
  void Reset();
  bool IsEmpty() const { return mURL.GetURLString().empty(); }

  // The URL text (percent-encoded), UTF-8.
  std::string GetFullPath() const { return mURL.GetFullPath(); }
  // The path as the user reads it: the local path of a file URL, the text of a plain reference
  // ("PS default fonts"), else the decoded URL; UTF-8.
  std::string GetGenericPath() const;

  bool operator==(const FileProperty& other) const { return mURL == other.mURL; }
  bool operator!=(const FileProperty& other) const { return !(*this == other); }

  bool SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const override;
  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

private:
  VelSys::FileSpecURL mURL;
};

class IntegerProperty : public BasicActionPreference, public VelSys::Broadcaster {
public:
  IntegerProperty() = default;
  explicit IntegerProperty(int32_t value) : mValue(value) {}
  ~IntegerProperty() override;

  int32_t GetValue() const { return mValue; }
  // 'modc' when the value changed.
  void SetValue(int32_t value);
  void SetMinimumValue(int32_t value) { mMinimum = value; }
  void SetMaximumValue(int32_t value) { mMaximum = value; }

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  int32_t mValue = 0;
  int32_t mMinimum = -1000000000;
  int32_t mMaximum = 1000000000;
  double mFactor = 1;
  bool mPercent = false;
};

class DoubleProperty : public BasicActionPreference, public VelSys::Broadcaster {
public:
  DoubleProperty() = default;
  explicit DoubleProperty(double value) : mValue(value) {}
  ~DoubleProperty() override;

  double GetValue() const { return mValue; }
  // 'modc' when the value changed (bit for bit).
  void SetValue(double value);
  void SetMinimumValue(double value) { mMinimum = value; }
  void SetMaximumValue(double value) { mMaximum = value; }

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  double mValue = 0;
  double mMinimum = -1000000000;
  double mMaximum = 1000000000;
  double mFactor = 1;
  bool mPercent = false;
};

class BooleanProperty : public BasicActionPreference, public VelSys::Broadcaster {
public:
  BooleanProperty() = default;
  explicit BooleanProperty(bool value) : mValue(value) {}
  ~BooleanProperty() override;

  bool GetValue() const { return mValue; }
  // 'modc' when the value changed.
  void SetValue(bool value);

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  bool mValue = false;
};

// 16-bit text with its model part.
class StringDataEntry : public BasicActionPreference, public VelSys::Broadcaster {
public:
  StringDataEntry() = default;
  explicit StringDataEntry(Uni16String text) : mString(std::move(text)) {}
  ~StringDataEntry() override;

  const Uni16String& GetString() const { return mString; }
  // 'modc' only when the text changed.
  void SetString(const Uni16String& text);

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  Uni16String mString;
};

// UTF-8 text.
class StringProperty : public BasicActionPreference, public VelSys::Broadcaster {
public:
  StringProperty() = default;
  explicit StringProperty(std::string text) : mValue(std::move(text)) {}
  ~StringProperty() override;

  const std::string& GetValue() const { return mValue; }
  // 'modc' when the text changed.
  void SetValue(const std::string& text);

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  std::string mValue;
};

// 16-bit text.
class Uni16StringProperty : public BasicActionPreference, public VelSys::Broadcaster {
public:
  Uni16StringProperty() = default;
  explicit Uni16StringProperty(Uni16String text) : mValue(std::move(text)) {}
  ~Uni16StringProperty() override;

  const Uni16String& GetValue() const { return mValue; }
  // 'modc' when the text changed.
  void SetValue(const Uni16String& text);

  void SaveToPWSDatum(PWSDatum& datum) const override;
  void ReadFromPWSDatum(const PWSDatum& datum) override;

  Uni16String mValue;
};

// Prototypes of name fields in record-field tables: 16-bit texts whose content is a
// separation name or a layer name.
class SeparationNameProperty : public Uni16StringProperty {
public:
  using Uni16StringProperty::Uni16StringProperty;
  std::string GetContent() const override { return "SeparationName"; }
};

class LayerNameProperty : public Uni16StringProperty {
public:
  using Uni16StringProperty::Uni16StringProperty;
  std::string GetContent() const override { return "LayerName"; }
};

} // namespace StepKernel

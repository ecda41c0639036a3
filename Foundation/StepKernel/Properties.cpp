#include "StepKernel/Properties.h"

#include "StepKernel/PWSDatum.h"
#include "VelXml/Element.h"

#include <bit>

namespace StepKernel {

// --- FileProperty ---

FileProperty::FileProperty(const FileProperty& other)
  : BasicActionPreference(other), VelSys::Broadcaster(other), mURL(other.mURL)
{
}

FileProperty& FileProperty::operator=(const FileProperty& other)
{
  if (this != &other)
    SetURL(other.mURL);
  return *this;
}

FileProperty::~FileProperty() = default;

void FileProperty::SetURL(const VelSys::FileSpecURL& url)
{
  if (url == mURL && url.GetURLString() == mURL.GetURLString())
    return;
  mURL = url;
  DoSendMessage(kModelChangedMessage);
}

void FileProperty::Reset()
{
  SetURL(VelSys::FileSpecURL());
}

std::string FileProperty::GetGenericPath() const
{
  return VelSys::UTF8FromUni16String(mURL.GetDisplayText());
}

bool FileProperty::SaveToXml(Xml::Element& element, const XMLParameterFilter* filter) const
{
  BasicActionPreference::SaveToXml(element, filter);
  element.setAttribute("Type", "File");
  return true;
}

void FileProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mURL.GetURLString());
}

void FileProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() != PWSDatum::kText)
    return;
  const std::string text = datum.GetString();
  if (text.empty()) {
    Reset();
    return;
  }
  VelSys::FileSpecURL url(text, true);
  if (url.IsValid())
    SetURL(url);
}

// --- IntegerProperty ---

IntegerProperty::~IntegerProperty() = default;

void IntegerProperty::SetValue(int32_t value)
{
  if (value == mValue)
    return;
  mValue = value;
  DoSendMessage(kModelChangedMessage);
}

void IntegerProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(static_cast<int>(mValue));
}

void IntegerProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kInteger)
    SetValue(datum.GetInteger());
}

// --- DoubleProperty ---

DoubleProperty::~DoubleProperty() = default;

void DoubleProperty::SetValue(double value)
{
  if (std::bit_cast<uint64_t>(value) == std::bit_cast<uint64_t>(mValue))
    return;
  mValue = value;
  DoSendMessage(kModelChangedMessage);
}

void DoubleProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mValue);
}

void DoubleProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kReal)
    SetValue(datum.GetDouble());
}

// --- BooleanProperty ---

BooleanProperty::~BooleanProperty() = default;

void BooleanProperty::SetValue(bool value)
{
  if (value == mValue)
    return;
  mValue = value;
  DoSendMessage(kModelChangedMessage);
}

void BooleanProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mValue);
}

void BooleanProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kBoolean)
    SetValue(datum.GetBool());
}

// --- StringDataEntry ---

StringDataEntry::~StringDataEntry() = default;

void StringDataEntry::SetString(const Uni16String& text)
{
  if (text == mString)
    return;
  mString = text;
  DoSendMessage(kModelChangedMessage);
}

void StringDataEntry::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mString);
}

void StringDataEntry::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kText)
    SetString(datum.GetUni16String());
}

// --- StringProperty ---

StringProperty::~StringProperty() = default;

void StringProperty::SetValue(const std::string& text)
{
  if (text == mValue)
    return;
  mValue = text;
  DoSendMessage(kModelChangedMessage);
}

void StringProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mValue);
}

void StringProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kText)
    SetValue(datum.GetString());
}

// --- Uni16StringProperty ---

Uni16StringProperty::~Uni16StringProperty() = default;

void Uni16StringProperty::SetValue(const Uni16String& text)
{
  if (text == mValue)
    return;
  mValue = text;
  DoSendMessage(kModelChangedMessage);
}

void Uni16StringProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = PWSDatum(mValue);
}

void Uni16StringProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kText)
    SetValue(datum.GetUni16String());
}

} // namespace StepKernel

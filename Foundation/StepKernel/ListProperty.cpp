#include "StepKernel/ListProperty.h"

#include "StepKernel/ParameterXML.h"
#include "StepKernel/ValueTreeCheckpoint.h"
#include "VelXml/Element.h"

namespace StepKernel {

ListProperty::~ListProperty() = default;

bool ListProperty::SaveToXml(Xml::Element& element, const XMLParameterFilter*) const
{
  PWSList datum;
  SaveToPWSDatum(datum);
  // A list part reinitialised as a plain datum holds nothing: that is an empty list.
  if (datum.IsNone())
    datum.Initialise();
  WritePWSDatumToXml(element, datum, GetPropertyNames());
  return true;
}

bool ListProperty::ReadFromXml(const Xml::Element& element)
{
  // The datum goes on as stored: a list, or a single value that a list may take for a list
  // of one. Content that holds no value tree leaves the list as it was.
  PWSDatum datum;
  if (ReadPWSDatumFromXml(element, datum))
    ReadFromPWSDatum(datum);
  return true;
}

ListProperty::Touches ListProperty::TakeTouches()
{
  Touches touches;
  touches.whole = true;
  return touches;
}

void ListProperty::WriteItemToXml(int32_t position, Xml::Element& item) const
{
  PWSList datum;
  SaveToPWSDatum(datum);
  if (const PWSDatum* value = datum.GetListItem(position + 1))
    WritePWSListItemToXml(item, position + 1, *value, GetPropertyNames());
}

void ListProperty::WriteItemsToXml(Xml::Element& element, int32_t count) const
{
  ValueTreeCheckpoint::Step();
  element.setAttribute("Type", "List");
  const bool once = WrittenOnce::IsOn();
  ItemKeeper* const keeper = once ? ItemKeeper::Current() : nullptr;
  for (int32_t position = 0; position < count; ++position) {
    if (keeper)
      keeper->Writing();
    WriteItemToXml(position, *element.addElement("Preference"));
    if (once)
      ReleaseWrittenItem(position);
    if (keeper)
      keeper->Written(element);
  }
}

namespace {

thread_local bool tWrittenOnce = false;
thread_local ListProperty::ItemKeeper* tItemKeeper = nullptr;

} // namespace

ListProperty::WrittenOnce::WrittenOnce() : mOuter(tWrittenOnce)
{
  tWrittenOnce = true;
}

ListProperty::WrittenOnce::~WrittenOnce()
{
  tWrittenOnce = mOuter;
}

bool ListProperty::WrittenOnce::IsOn()
{
  return tWrittenOnce;
}

ListProperty::ItemKeeper::ItemKeeper() : mOuter(tItemKeeper)
{
  tItemKeeper = this;
}

ListProperty::ItemKeeper::~ItemKeeper()
{
  tItemKeeper = mOuter;
}

ListProperty::ItemKeeper* ListProperty::ItemKeeper::Current()
{
  return tItemKeeper;
}

void ListProperty::SaveToPWSDatum(PWSDatum& datum) const
{
  datum = static_cast<const PWSList&>(*this);
}

void ListProperty::ReadFromPWSDatum(const PWSDatum& datum)
{
  if (datum.GetDataType() == PWSDatum::kList)
    static_cast<PWSList&>(*this) = datum;
}

} // namespace StepKernel

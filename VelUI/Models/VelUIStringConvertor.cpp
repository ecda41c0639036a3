#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"

namespace VelUI {

void VelUIStringConvertor::SetString(VelUIModel&, const Uni16String&) {}

bool VelUIStringConvertor::CanSetString(const VelUIModel&, const Uni16String&) const { return true; }

bool VelUIModelParser::CanRead(const VelUIModel&, const Uni16String&) const { return true; }

VelUIDefaultStringConvertor::VelUIDefaultStringConvertor()
    : VelUIDefaultStringConvertor(new VelUIStringModelFormatter(), new VelUIStringModelParser())
{
}

VelUIDefaultStringConvertor::VelUIDefaultStringConvertor(VelUIModelFormatter* formatter, VelUIModelParser* parser)
    : mParser(parser), mFormatter(formatter)
{
}

VelUIDefaultStringConvertor::~VelUIDefaultStringConvertor() = default;

Uni16String VelUIDefaultStringConvertor::GetString(const VelUIModel& model) const
{
  return mFormatter ? mFormatter->GetString(model) : Uni16String();
}

void VelUIDefaultStringConvertor::SetString(VelUIModel& model, const Uni16String& text)
{
  if (mParser)
    mParser->SetString(model, text);
}

bool VelUIDefaultStringConvertor::CanSetString(const VelUIModel& model, const Uni16String& text) const
{
  return !mParser || mParser->CanRead(model, text);
}

} // namespace VelUI

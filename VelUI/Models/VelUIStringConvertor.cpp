#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"

namespace VelUI {

void VelUIStringConvertor::SetString(VelUIModel&, const Uni16String&) {}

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

} // namespace VelUI

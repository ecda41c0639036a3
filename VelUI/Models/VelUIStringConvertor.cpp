/*
 * Connects text fields to models in both directions. The base class supplies permissive defaults,
 * the proxy forwards to another convertor, and the default convertor reads through a formatter and
 * writes through a parser. The defaults of the parser interface are defined here too.
 */
#include "VelUI/Models/VelUIStringConvertor.h"
#include "VelUI/Models/VelUIDoubleModel.h"
#include "VelUI/Models/VelUIStringModelStrategies.h"
#include "VelUI/Models/VelUIUnitModel.h"

namespace VelUI {

void VelUIStringConvertor::SetString(VelUIModel&, const Uni16String&) {}

// Accepts any text, even though the default SetString ignores it; a convertor that can refuse
// texts overrides both this and ExplainRefusal.
bool VelUIStringConvertor::CanSetString(const VelUIModel&, const Uni16String&) const { return true; }

VelUITextRefusal VelUIStringConvertor::ExplainRefusal(const VelUIModel&, const Uni16String&) const { return {}; }

Uni16String VelUIStringConvertorProxy::GetString(const VelUIModel& model) const { return mConvertor.GetString(model); }

void VelUIStringConvertorProxy::SetString(VelUIModel& model, const Uni16String& text)
{
  mConvertor.SetString(model, text);
}

bool VelUIStringConvertorProxy::CanSetString(const VelUIModel& model, const Uni16String& text) const
{
  return mConvertor.CanSetString(model, text);
}

VelUITextRefusal VelUIStringConvertorProxy::ExplainRefusal(const VelUIModel& model, const Uni16String& text) const
{
  return mConvertor.ExplainRefusal(model, text);
}

// A parser that does not override this never causes a refusal in CanSetString below.
bool VelUIModelParser::CanRead(const VelUIModel&, const Uni16String&) const { return true; }

VelUITextRefusal VelUIModelParser::ExplainRefusal(const VelUIModel&, const Uni16String&) const { return {}; }

VelUIDefaultStringConvertor::VelUIDefaultStringConvertor()
    : VelUIDefaultStringConvertor(new VelUIStringModelFormatter(), new VelUIStringModelParser())
{
}

VelUIDefaultStringConvertor::VelUIDefaultStringConvertor(VelUIModelFormatter* formatter, VelUIModelParser* parser)
    : mParser(parser), mFormatter(formatter)
{
}

// Defined here, where the formatter and parser types are complete, as deleting them through
// unique_ptr requires.
VelUIDefaultStringConvertor::~VelUIDefaultStringConvertor() = default;

Uni16String VelUIDefaultStringConvertor::GetString(const VelUIModel& model) const
{
  return mFormatter ? mFormatter->GetString(model) : Uni16String();
}

void VelUIDefaultStringConvertor::SetString(VelUIModel& model, const Uni16String& text)
{
  // The order matters: the unit helper is tried first, then the double helper, and the parser
  // writes directly only when both return false. The helpers also get the formatter, which may be
  // null.
  if (mParser && !SetTypedUnitValue(model, mFormatter.get(), *mParser, text) &&
      !SetTypedDoubleValue(model, mFormatter.get(), *mParser, text))
    mParser->SetString(model, text);
}

bool VelUIDefaultStringConvertor::CanSetString(const VelUIModel& model, const Uni16String& text) const
{
  // Without a parser every text is accepted, and SetString then leaves the model alone.
  return !mParser || mParser->CanRead(model, text);
}

VelUITextRefusal VelUIDefaultStringConvertor::ExplainRefusal(const VelUIModel& model, const Uni16String& text) const
{
  return mParser ? mParser->ExplainRefusal(model, text) : VelUITextRefusal{};
}

} // namespace VelUI

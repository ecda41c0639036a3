#pragma once
// Forwarders with which a string view shares its one convertor and formatter between its static
// text and its edit entry: each child deletes the strategy it is given, so each gets a fresh
// forwarder that never owns what it forwards to.
#include "VelUI/Models/VelUIModelFormatter.h"
#include "VelUI/Models/VelUIStringConvertor.h"

namespace VelUI::StringViewProxies {

// Given to the edit entry.
using ConvertorProxy = VelUIStringConvertorProxy;

// Given to the static text when the view has a formatter.
class FormatterProxy : public VelUIModelFormatter {
public:
  explicit FormatterProxy(const VelUIModelFormatter& formatter) : mFormatter(formatter) {}
  Uni16String GetString(const VelUIModel& model) const override { return mFormatter.GetString(model); }

private:
  const VelUIModelFormatter& mFormatter;
};

// Given to the static text when the view has no formatter but a convertor.
class FormatterAdaptor : public VelUIModelFormatter {
public:
  explicit FormatterAdaptor(const VelUIStringConvertor& convertor) : mConvertor(convertor) {}
  Uni16String GetString(const VelUIModel& model) const override { return mConvertor.GetString(model); }

private:
  const VelUIStringConvertor& mConvertor;
};

} // namespace VelUI::StringViewProxies

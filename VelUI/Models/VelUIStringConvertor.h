#pragma once
// The two-way text strategy of edit fields, combo boxes and string views, and its default,
// which reads through a formatter and writes through a parser.
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUITextRefusal.h"

#include <memory>

namespace VelUI {

class VelUIModel;
class VelUIModelFormatter;
class VelUIModelParser;

class VelUIStringConvertor {
public:
  virtual ~VelUIStringConvertor() = default;
  virtual Uni16String GetString(const VelUIModel& model) const = 0;
  // Does nothing: a convertor that keeps it is read-only.
  virtual void SetString(VelUIModel& model, const Uni16String& text);
  // Whether SetString would take the text: false for a text that does not read as the model's
  // value, which an edit field then refuses. A convertor that cannot tell answers true.
  virtual bool CanSetString(const VelUIModel& model, const Uni16String& text) const;
  // Why CanSetString refuses the text, for the operator; asked only about a refused text. By
  // default it is no number.
  virtual VelUITextRefusal ExplainRefusal(const VelUIModel& model, const Uni16String& text) const;
};

// Hands every operation on to a convertor it does not own: a field's own convertor object over
// one that several fields share (list cells, the two halves of a string view). Each operation
// of the convertor interface must be passed on here, or the fields behind it lose it.
class VelUIStringConvertorProxy : public VelUIStringConvertor {
public:
  explicit VelUIStringConvertorProxy(VelUIStringConvertor& convertor) : mConvertor(convertor) {}
  Uni16String GetString(const VelUIModel& model) const override;
  void SetString(VelUIModel& model, const Uni16String& text) override;
  bool CanSetString(const VelUIModel& model, const Uni16String& text) const override;
  VelUITextRefusal ExplainRefusal(const VelUIModel& model, const Uni16String& text) const override;

private:
  VelUIStringConvertor& mConvertor;
};

// A proxy that keeps the shared convertor alive as long as it lives.
class VelUISharedStringConvertor : public VelUIStringConvertorProxy {
public:
  explicit VelUISharedStringConvertor(std::shared_ptr<VelUIStringConvertor> convertor)
      : VelUIStringConvertorProxy(*convertor), mShared(std::move(convertor))
  {
  }

private:
  std::shared_ptr<VelUIStringConvertor> mShared;
};

class VelUIDefaultStringConvertor : public VelUIStringConvertor {
public:
  // A string model to and from its text, unchanged.
  VelUIDefaultStringConvertor();
  // Takes ownership of both; either may be null. Without a formatter the text is empty; without
  // a parser edits change nothing.
  VelUIDefaultStringConvertor(VelUIModelFormatter* formatter, VelUIModelParser* parser);
  // Deletes the formatter, then the parser.
  ~VelUIDefaultStringConvertor() override;

  Uni16String GetString(const VelUIModel& model) const override;
  void SetString(VelUIModel& model, const Uni16String& text) override;
  // Its parser's answers; true without a parser.
  bool CanSetString(const VelUIModel& model, const Uni16String& text) const override;
  VelUITextRefusal ExplainRefusal(const VelUIModel& model, const Uni16String& text) const override;

private:
  // Declared so that the formatter goes first.
  std::unique_ptr<VelUIModelParser> mParser;
  std::unique_ptr<VelUIModelFormatter> mFormatter;
};

} // namespace VelUI

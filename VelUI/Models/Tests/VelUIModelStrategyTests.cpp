#include "VelUI/Models/VelUIDefaultModelMatcher.h"
#include "VelUI/Models/VelUIModel.h"
#include "VelUI/Models/VelUIModelRenderer.h"
#include "VelUI/Models/VelUIModelTransferHandler.h"
#include "VelUI/Models/VelUIPersistentModelFormatter.h"
#include "VelUI/Models/VelUIValidator.h"
#include <gtest/gtest.h>

using namespace VelUI;

namespace {

Uni16String Text(const char16_t* text) { return Uni16String(reinterpret_cast<const Uni16Char*>(text)); }

class NamedModel : public VelUIModel {
public:
  explicit NamedModel(const char16_t* name) : name(Text(name)) {}
  Uni16String name;
};

// Formats a named model by its name and counts its own destruction.
class NameFormatter : public VelUIModelFormatter {
public:
  explicit NameFormatter(int* deleted = nullptr) : deleted(deleted) {}
  ~NameFormatter() override
  {
    if (deleted)
      ++*deleted;
  }
  Uni16String GetString(const VelUIModel& model) const override { return static_cast<const NamedModel&>(model).name; }
  int* deleted;
};

} // namespace

TEST(VelUIPersistentModelFormatter, AnswersItsTextForEveryModel)
{
  VelUIPersistentModelFormatter formatter(Text(u"fixed"));
  NamedModel a(u"a"), b(u"b");
  EXPECT_EQ(formatter.GetString(a), Text(u"fixed"));
  EXPECT_EQ(formatter.GetString(b), Text(u"fixed"));
}

TEST(VelUIDefaultModelMatcher, OrdersByTheFormattedTextInBothDirections)
{
  struct Case {
    const char16_t* model;
    const char16_t* text;
    int options;
    bool modelFirst; // Less(model, text)
    bool textFirst;  // Less(text, model)
  };
  const Case cases[] = {
      {u"apple", u"banana", 0, true, false},
      {u"banana", u"apple", 0, false, true},
      {u"same", u"same", 0, false, false},
      {u"Apple", u"apple", 1, false, false},                // ignoring case they are equal
      {u"Apple", u"apple", 0, true, false},                 // 'A' sorts before 'a' by code point
      {u"file9", u"file10", VelSys::kCompareNumbersByValue, true, false},
      {u"file9", u"file10", 0, false, true},
  };
  for (const Case& c : cases) {
    VelUIDefaultModelMatcher matcher(new NameFormatter, c.options);
    NamedModel model(c.model);
    EXPECT_EQ(matcher.Less(model, Text(c.text)), c.modelFirst) << "options " << c.options;
    EXPECT_EQ(matcher.Less(Text(c.text), model), c.textFirst) << "options " << c.options;
  }
}

TEST(VelUIDefaultModelMatcher, WithoutFormatterNeitherSideSortsFirst)
{
  VelUIDefaultModelMatcher matcher(nullptr, 0);
  NamedModel model(u"a");
  EXPECT_FALSE(matcher.Less(model, Text(u"b")));
  EXPECT_FALSE(matcher.Less(Text(u""), model));
}

TEST(VelUIDefaultModelMatcher, DeletesTheFormatterItOwns)
{
  int deleted = 0;
  { VelUIDefaultModelMatcher matcher(new NameFormatter(&deleted), 0); }
  EXPECT_EQ(deleted, 1);
}

TEST(VelUIModelTransferHandler, RefusesEveryDropAndReportsCopy)
{
  VelUIModelTransferHandler handler;
  NamedModel model(u"m");
  const VelUIDataObject& data = *reinterpret_cast<const VelUIDataObject*>(&model); // never looked at
  EXPECT_FALSE(handler.CanCreateData(model));
  EXPECT_EQ(handler.CreateData(model), nullptr);
  EXPECT_EQ(handler.GetAllowedActions(), kTransferCopy);
  EXPECT_FALSE(handler.CanAcceptData(model, data));
  EXPECT_EQ(handler.GetSupportedActions(model, data), kTransferCopy);
  handler.AcceptData(model, data, kTransferMove);
  EXPECT_EQ(model.GetNumberOfListeners(), 0u);
}

TEST(VelUIModelRenderer, OptionsKeepSelectionAndRow)
{
  const VelUIModelRenderer::Options options(true, 12);
  EXPECT_TRUE(options.ShowSelected());
  EXPECT_EQ(options.GetRowIndex(), 12);
}

#include "LinkedWidgetTestSupport.h"
#include "PanelKitLib/ActivityPane.h"
#include "PanelKitLib/HalixComboBox.h"
#include "PanelKitLib/HalixPopup.h"
#include "VelUI/Models/VelUIIntModel.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelUI/Testing/VelUIRecordingButtonImps.h"
#include "VelUI/Testing/VelUIRecordingTextImps.h"
#include <stdexcept>

using namespace PanelKitTest;

namespace {

class PopupTest : public LinkedWidgetTest {
protected:
  static VelUI::VelUIRecordingPopupImp& Half(HalixPopup* popup)
  {
    return dynamic_cast<VelUI::VelUIRecordingPopupImp&>(*popup->GetImp());
  }
  static std::vector<unsigned int> Commands(HalixPopup* popup)
  {
    std::vector<unsigned int> commands;
    for (int i = 0; i < popup->GetNumberOfItems(); ++i)
      commands.push_back(popup->GetCommandID(i));
    return commands;
  }
};

bool EndsWith(const Uni16String& text, const Uni16String& end)
{
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST_F(PopupTest, ItemsAreTheUpperCasedDescriptionsLocalisedUnderTheActivity)
{
  auto* pane = new Halix::ActivityPane(Root(), activity, nullptr);
  pane->PushLocalizationSetup("PagoraProcessorUI");
  activity.mode.SetSelection(20);
  auto* popup = new HalixPopup(pane, activity.mode, pane->GetLink(FourCC("Mode")));
  window->PopLocalizationSetup();

  ASSERT_EQ(popup->GetNumberOfItems(), 3);
  EXPECT_EQ(Commands(popup), (std::vector<unsigned int>{10, 20, 30}));
  const Uni16String keys[] = {u"NEVER", u"MOST", u"ALWAYS"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(EndsWith(popup->GetString(i), keys[i])) << i;
  }
  EXPECT_NE(popup->GetString(0).find(u"TstA"), Uni16String::npos) << "looked up under the activity";
  EXPECT_EQ(popup->GetSelectedItem(), 1);
  EXPECT_FALSE(activity.IsActivityDirty());
}

TEST_F(PopupTest, TheOperatorsChoiceWritesBothModelsAndMarksDirty)
{
  VelUI::VelUIPersistentIntModel number(10);
  auto* popup = new HalixPopup(Root(), activity.mode, {u"a", u"b", u"c"}, Link("Mode"));
  popup->SetIntModel(&number);
  EXPECT_EQ(popup->GetString(2), u"c");

  Half(popup).Choose(2);
  EXPECT_EQ(activity.mode.GetValue(), 30);
  EXPECT_EQ(number.GetValue(), 30);
  EXPECT_TRUE(activity.IsActivityDirty());
}

TEST_F(PopupTest, ProgramChangesMoveTheSelectionWithoutMarkingDirty)
{
  VelUI::VelUIPersistentIntModel number(10);
  auto* popup = new HalixPopup(Root(), Link("Mode"));
  popup->SetPopupData(&activity.mode, {u"a", u"b", u"c"});
  activity.mode.SetSelection(30);
  EXPECT_EQ(popup->GetSelectedItem(), 2);

  popup->SetIntModel(&number);
  EXPECT_EQ(popup->GetSelectedItem(), 2) << "the data model decides last";
  activity.mode.SetSelection(10);
  number.SetValue(20);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "the int model's value first, then the data model's";
  number.SetValue(99);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "a value no item carries changes nothing";
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(activity.dirtySignals, 0);
}

// A stored value no item carries shows as an extra item: a code among codes by its characters, a
// value among numbers by its number.
TEST_F(PopupTest, AnUnlistedValueShowsAsItsCodeAmongCodesAndAsItsNumberOtherwise)
{
  static const int32_t formats[] = {static_cast<int32_t>(FourCC("PDF ")), static_cast<int32_t>(FourCC("EPSF"))};
  static const char* const names[] = {"PDF", "EPS", nullptr};
  VelGen::PopupDataModel format(0, formats, names);
  format.SetSelection(static_cast<int32_t>(FourCC("TIFF")));
  auto* codes = new HalixPopup(Root(), format, {u"PDF", u"EPS"}, Link("Mode"));
  ASSERT_EQ(codes->GetNumberOfItems(), 3);
  EXPECT_EQ(codes->GetString(2), u"TIFF");
  EXPECT_EQ(codes->GetSelectedItem(), 2);

  activity.mode.SetSelection(static_cast<int32_t>(FourCC("TIFF")));
  auto* numbers = new HalixPopup(Root(), activity.mode, {u"a", u"b", u"c"}, Link("Mode"));
  ASSERT_EQ(numbers->GetNumberOfItems(), 4);
  EXPECT_EQ(numbers->GetString(3), u"1414088262");
}

TEST_F(PopupTest, BindingTheSameModelAgainKeepsTheItems)
{
  auto* popup = new HalixPopup(Root(), activity.mode, {u"a", u"b", u"c"}, Link("Mode"));
  popup->SetPopupData(&activity.mode, {u"x", u"y", u"z"});
  EXPECT_EQ(popup->GetString(0), u"a");

  VelGen::PopupDataModel other(0, kModeValues, kModeDescriptions);
  popup->SetPopupData(&other, {u"x", u"y", u"z"});
  EXPECT_EQ(popup->GetString(0), u"x");
  activity.mode.SetSelection(30);
  EXPECT_EQ(popup->GetSelectedItem(), 0) << "a model bound before reselects by the current one";
  other.SetSelection(20);
  EXPECT_EQ(popup->GetSelectedItem(), 1);
}

TEST_F(PopupTest, AShortTitleListThrowsAndASignalAfterThePopupIsHarmless)
{
  EXPECT_THROW(new HalixPopup(Root(), activity.mode, {u"a"}, Link("Mode")), std::out_of_range);
  {
    auto popup = std::make_unique<HalixPopup>(Root(), activity.mode, Link("Mode"));
  }
  activity.mode.SetSelection(20);
  EXPECT_EQ(activity.mode.GetValue(), 20);
}

TEST_F(PopupTest, AComboBoxMarksDirtyOnlyWhenItsValueIsAccepted)
{
  VelUI::VelUIPersistentStringModel text(u"Old");
  auto* combo = new HalixComboBox(Root(), Link("Name"));
  combo->SetModel(&text);
  auto& half = dynamic_cast<VelUI::VelUIRecordingComboBoxImp&>(*combo->GetImp());
  half.Type(u"New");
  EXPECT_FALSE(activity.IsActivityDirty());
  EXPECT_EQ(text.GetString(), u"Old");
  half.EndEditing();
  EXPECT_EQ(text.GetString(), u"New");
  EXPECT_TRUE(activity.IsActivityDirty());
  combo->SetModel(nullptr);
}

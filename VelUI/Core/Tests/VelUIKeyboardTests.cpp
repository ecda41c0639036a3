/*
 * Feeds key codes to the keyboard translation and checks the characters, the private function key
 * range and the display names that come back. The functions are called directly, without a fixture
 * or any shared state.
 */
#include "VelUI/Core/VelUIKeyboard.h"
#include <gtest/gtest.h>

using namespace VelUI;

TEST(VelUIKeyboard, TranslatesKeysWithoutModifiersOnTheUsLayout)
{
  struct Case {
    unsigned int keyCode;
    Uni16Char character;
  };
  // Codes without a character, here 52 and 200, must answer 0, while a function key such as 122
  // answers its private character 0xE001.
  for (const Case& c : {Case{0, u'a'}, Case{18, u'1'}, Case{29, u'0'}, Case{44, u'/'}, Case{49, u' '},
                        Case{36, 0x0D}, Case{53, 0x1B}, Case{126, 0x1E}, Case{82, u'0'}, Case{122, 0xE001},
                        Case{80, 0xE013}, Case{64, 0xE011}, Case{52, 0}, Case{200, 0}})
    EXPECT_EQ(GetStrippedTranslatedChar(c.keyCode), c.character) << c.keyCode;
}

TEST(VelUIKeyboard, MapsOnlyFunctionKeyCodesToPrivateCharacters)
{
  EXPECT_EQ(FunctionKeyCodeToChar(122), 0xE001);
  EXPECT_EQ(FunctionKeyCodeToChar(111), 0xE00C);
  EXPECT_EQ(FunctionKeyCodeToChar(49), 0);
  // The range runs from 0xE001 to 0xE013 inclusive, so the value just outside each end is tested
  // too.
  EXPECT_FALSE(IsFunctionKeyChar(0xE000));
  EXPECT_TRUE(IsFunctionKeyChar(0xE001));
  EXPECT_TRUE(IsFunctionKeyChar(0xE013));
  EXPECT_FALSE(IsFunctionKeyChar(0xE014));
}

TEST(VelUIKeyboard, NamesFunctionKeysFromTheStringTableAndOtherKeysByTheirCharacter)
{
  EXPECT_EQ(LocalizeFunctionKeyChar(0x41), u"A");
  EXPECT_EQ(LocalizeFunctionKeyChar(0), u"");
  // Without a text in the table the composed key shows.
  const Uni16String f12 = LocalizeFunctionKeyChar(0xE00C);
  EXPECT_TRUE(f12 == u"F12" || f12 == u"shrt/menu/F12");
}

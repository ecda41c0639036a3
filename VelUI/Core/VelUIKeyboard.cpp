/*
 * Maps virtual key codes to characters through two constant tables, one for the function keys and
 * one for the rest of the layout. A stripped look-up first gets the layout's character and, when
 * that is the shared function key mark, asks for the key's private character instead. Shortcut
 * displays go the other way, from a private character to a localised name.
 */
#include "VelUI/Core/VelUIKeyboard.h"
#include "VelUI/Core/VelUILocalization.h"
#include "VelSys/FourCharCode.h"
#include <array>
#include <string>

namespace VelUI {

namespace {

constexpr Uni16Char kFirstFunctionKeyChar = 0xE001;
// The range must stay as long as kFunctionKeyCodes: 0xE001 to 0xE013 is 19 characters for 19
// codes.
constexpr Uni16Char kLastFunctionKeyChar = 0xE013;
// What a layout answers for a function key.
constexpr Uni16Char kFunctionKeyMark = 0x10;

// Key codes of F1 to F19, in order.
constexpr std::array<unsigned int, 19> kFunctionKeyCodes = {122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                                            103, 111, 105, 107, 113, 106, 64, 79, 80};

// Several codes may share a character (18 and 83 both give '1'), so a character does not lead back
// to one key.
struct KeyChar {
  unsigned int keyCode;
  Uni16Char character;
};

// The US layout without modifiers; the control keys answer the characters platforms give them.
constexpr KeyChar kLayout[] = {
    {0, u'a'},   {1, u's'},   {2, u'd'},   {3, u'f'},   {4, u'h'},   {5, u'g'},   {6, u'z'},    {7, u'x'},
    {8, u'c'},   {9, u'v'},   {11, u'b'},  {12, u'q'},  {13, u'w'},  {14, u'e'},  {15, u'r'},   {16, u'y'},
    {17, u't'},  {18, u'1'},  {19, u'2'},  {20, u'3'},  {21, u'4'},  {22, u'6'},  {23, u'5'},   {24, u'='},
    {25, u'9'},  {26, u'7'},  {27, u'-'},  {28, u'8'},  {29, u'0'},  {30, u']'},  {31, u'o'},   {32, u'u'},
    {33, u'['},  {34, u'i'},  {35, u'p'},  {36, 0x0D},  {37, u'l'},  {38, u'j'},  {39, u'\''},  {40, u'k'},
    {41, u';'},  {42, u'\\'}, {43, u','},  {44, u'/'},  {45, u'n'},  {46, u'm'},  {47, u'.'},   {48, 0x09},
    {49, u' '},  {50, u'`'},  {51, 0x08},  {53, 0x1B},  {65, u'.'},  {67, u'*'},  {69, u'+'},   {71, 0x1B},
    {75, u'/'},  {76, 0x03},  {78, u'-'},  {81, u'='},  {82, u'0'},  {83, u'1'},  {84, u'2'},   {85, u'3'},
    {86, u'4'},  {87, u'5'},  {88, u'6'},  {89, u'7'},  {91, u'8'},  {92, u'9'},  {114, 0x05},  {115, 0x01},
    {116, 0x0B}, {117, 0x7F}, {119, 0x04}, {121, 0x0C}, {123, 0x1C}, {124, 0x1D}, {125, 0x1F},  {126, 0x1E},
};

Uni16Char LayoutChar(unsigned int keyCode)
{
  for (unsigned int functionKey : kFunctionKeyCodes)
    if (functionKey == keyCode)
      return kFunctionKeyMark;
  for (const KeyChar& key : kLayout)
    if (key.keyCode == keyCode)
      return key.character;
  return 0;
}

} // namespace

Uni16Char GetStrippedTranslatedChar(unsigned int keyCode)
{
  // No kLayout entry may use 0x10, since it would be taken for the mark and end as 0. Code 122
  // gives the mark and then 0xE001.
  const Uni16Char character = LayoutChar(keyCode);
  return character == kFunctionKeyMark ? FunctionKeyCodeToChar(keyCode) : character;
}

Uni16Char FunctionKeyCodeToChar(unsigned int keyCode)
{
  // The position in the table is the key's number less one: code 99 is at index 2 and gives
  // 0xE003, F3.
  for (std::size_t i = 0; i < kFunctionKeyCodes.size(); ++i)
    if (kFunctionKeyCodes[i] == keyCode)
      return static_cast<Uni16Char>(kFirstFunctionKeyChar + i);
  return 0;
}

bool IsFunctionKeyChar(Uni16Char character)
{
  return character >= kFirstFunctionKeyChar && character <= kLastFunctionKeyChar;
}

Uni16String LocalizeFunctionKeyChar(Uni16Char character)
{
  if (IsFunctionKeyChar(character)) {
    // For 0xE003 the offset 2 plus 1 gives "F3", looked up as "shrt/menu/F3".
    const std::string key = "F" + std::to_string(character - kFirstFunctionKeyChar + 1);
    return VelUILocalization::GetString(VelSys::FourCC("menu"), VelSys::FourCC("shrt"), key, "VelUIFramework");
  }
  if (character == 0)
    return Uni16String();
  return Uni16String(1, character);
}

} // namespace VelUI

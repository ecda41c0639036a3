/*
 * Checks that key codes and their texts convert into each other without loss. A table fixes the
 * exact text of chosen codes, two sweeps cover printable texts and arbitrary byte values, and the
 * last case covers input that KeyTypeToString does not produce.
 */
#include "KVF/KVFFramework.h"
#include "VelSys/FourCharCode.h"

#include <gtest/gtest.h>

namespace {

TEST(KVFFramework, RoundTripTable)
{
  struct Case {
    uint32_t key;
    const char* text;
  };
  const Case cases[] = {
      {VelSys::FourCC("modc"), "modc"},
      {VelSys::FourCC("SelF"), "SelF"},
      {VelSys::FourCC("Dv  "), "Dv  "},     // trailing spaces kept
      {VelSys::FourCC(" a b"), " a b"},     // leading space kept
      {VelSys::FourCC("AB"), "AB"},         // right-aligned short code 0x4142
      {0x4142, "AB"},
      {VelSys::FourCC("Z"), "Z"},
      {VelSys::FourCC("abc"), "abc"},
      {VelSys::FourCC("Pg30"), "Pg30"},
      {VelSys::FourCC("0x12"), "0x12"},     // looks like hex, but four characters
      {0, ""},
      {0x41420000, "0x41420000"},           // zero bytes after the first character
      {0x41004142, "0x41004142"},
      {0x0A414243, "0x0a414243"},           // control character
      {0x7F000000, "0x7f000000"},
      {0xA9616263, "0xa9616263"},           // byte beyond ASCII
      {0xFFFFFFFF, "0xffffffff"},
      {0x00000001, "0x00000001"},
  };
  // Both directions are checked against the table, so an error that cancels out in a round trip
  // still shows.
  for (const Case& c : cases) {
    EXPECT_EQ(KVFFramework::KeyTypeToString(c.key), c.text) << std::hex << c.key;
    EXPECT_EQ(KVFFramework::StringToKeyType(c.text), c.key) << c.text;
  }
}

TEST(KVFFramework, EveryPrintableShortCodeRoundTrips)
{
  const char first[] = {' ', 'A', 'z', '~', '0'};
  for (char a : first)
    for (char b = ' '; b <= '~'; ++b)
      for (int length = 1; length <= 4; ++length) {
        // The first character varies apart from the rest: 'A' and 'z' at length 3 give "Azz". At
        // length 1 only the first remains.
        std::string text(static_cast<size_t>(length), b);
        text[0] = a;
        const uint32_t key = VelSys::FourCC(text);
        EXPECT_EQ(KVFFramework::KeyTypeToString(key), text);
        EXPECT_EQ(KVFFramework::StringToKeyType(KVFFramework::KeyTypeToString(key)), key);
      }
}

// Only the round trip is checked here, since the text may take either form.
TEST(KVFFramework, EveryByteInEveryPositionRoundTrips)
{
  for (int position = 0; position < 4; ++position)
    for (uint32_t byte = 0; byte < 256; ++byte)
      for (uint32_t background : {0x00000000u, 0x41424344u, 0x20202020u}) {
        const int shift = 8 * position;
        // Clears one byte of the background and puts the tested one there: position 1, byte 0xFF
        // and 0x41424344 give 0x4142FF44.
        const uint32_t key = (background & ~(0xFFu << shift)) | (byte << shift);
        EXPECT_EQ(KVFFramework::StringToKeyType(KVFFramework::KeyTypeToString(key)), key) << std::hex << key;
      }
}

TEST(KVFFramework, ReadsTheHexadecimalFormInEitherCaseAndLongTextsByTheirFirstFour)
{
  EXPECT_EQ(KVFFramework::StringToKeyType("0X0A0B0C0D"), 0x0A0B0C0Du);
  EXPECT_EQ(KVFFramework::StringToKeyType("0x0a0B0c0D"), 0x0A0B0C0Du);
  // Ten characters with the right prefix but no valid digits fall back to their first four bytes.
  EXPECT_EQ(KVFFramework::StringToKeyType("0xZZZZZZZZ"), VelSys::FourCC("0xZZ"));
  EXPECT_EQ(KVFFramework::StringToKeyType("modcXYZ"), VelSys::FourCC("modc"));
}

} // namespace

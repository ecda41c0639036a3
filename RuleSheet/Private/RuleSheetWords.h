#pragma once
// The words the rule-sheet file uses for enumeration values. Writer and reader each choose
// their own fallback for a value or a word that is not in a table.
#include <cstdint>
#include <string>

namespace RuleSheets::Private {

struct Word {
  int32_t value;
  const char* word;
};

template <std::size_t N> const char* WordFor(const Word (&table)[N], int32_t value, const char* otherwise)
{
  for (const Word& entry : table)
    if (entry.value == value)
      return entry.word;
  return otherwise;
}

template <std::size_t N> int32_t ValueFor(const Word (&table)[N], const std::string& word, int32_t otherwise)
{
  for (const Word& entry : table)
    if (word == entry.word)
      return entry.value;
  return otherwise;
}

inline constexpr Word kImageTrapDirectionWords[] = {{0, "Automatic"}, {1, "AlwaysToImage"}, {2, "AlwaysToLinework"}};
inline constexpr Word kReverseTrapDirectionWords[] = {{0, "IntoLightest"}, {1, "IntoDarkest"}, {2, "IntoBoth"}};
inline constexpr Word kImageTrapTypeWords[] = {{0, "Original"}, {1, "Extend"}, {2, "Flat"}};
inline constexpr Word kTruncationWords[] = {{0, "OnEdge"}, {1, "OnCenter"}};
inline constexpr Word kCapsWords[] = {{0, "Perpendicular"}, {1, "Round"}, {2, "Tangential"}};
inline constexpr Word kCornersWords[] = {{0, "Rounded"}, {1, "Mitered"}, {2, "Beveled"}};
inline constexpr Word kNonCompetingModeWords[] = {{0, "Rules"}, {1, "Dark"}, {2, "None"}};
inline constexpr Word kInkSequenceWords[] = {
    {0, "OpaqueOnly"}, {1, "OpaqueAndSpotInks"}, {2, "AllInks"}, {3, "AllInksAndReverseOrder"}};
inline constexpr Word kPullbackModeWords[] = {{0, "Allow"}, {1, "RichBlackOnly"}, {2, "DontAllow"}};
inline constexpr Word kColorPairHandlingWords[] = {{0, "Different"}, {1, "Same"}, {2, "Small"}};
inline constexpr Word kDecisionWords[] = {{0, "Automatic"}, {1, "Force"}, {2, "NotAllowed"}};
inline constexpr Word kPullbackFillingModeWords[] = {{0, "Normal"}, {1, "Sharpen"}};
inline constexpr Word kDirectionModeWords[] = {{0, "Normal"}, {1, "Bidirectional"}};
inline constexpr Word kInkTypeWords[] = {{0, "AnyColor"}, {1, "ProcessInk"}, {2, "SpotInk"},
                                         {3, "OpaqueInk"}, {4, "Image"}, {5, "Gradient"},
                                         {6, "EmptyBackground"}, {7, "RegistrationColor"}, {8, "PrintingMethod"}};
inline constexpr Word kProcessInkTypeWords[] = {{0, "Any"}, {1, "Cyan"}, {2, "Magenta"}, {3, "Yellow"}, {4, "Black"}};

} // namespace RuleSheets::Private

#pragma once
// The oversampling and resolution-unit choices of the two gravure activities.
#include "VelGenLib/PopupDataModel.h"
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PagoraProcessor::Gravure {

// The oversampling factor; 1 is none.
inline constexpr int32_t sSampleTable[] = {1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr const char* sSampleDescriptions[] = {"None", "2", "3", "4", "5", "6", "7", "8", nullptr};

// 0 pixels per inch, 1 pixels per centimetre.
inline constexpr int32_t sUnitTable[] = {0, 1};
inline constexpr const char* sUnitDescriptions[] = {"ppi", "ppcm", nullptr};

inline constexpr int32_t kDefaultResolution = 140;

// The oversampling items as the panes show them: `none`, then the factor, a blank and `times`.
inline std::vector<Uni16String> SampleTitles(const VelGen::PopupDataModel& model, const Uni16String& none,
                                             const Uni16String& times)
{
  std::vector<Uni16String> titles;
  for (int i = 0; i < model.CountItems(); ++i) {
    const int32_t factor = model.GetItemValue(i);
    titles.push_back(factor == 1 ? none : VelSys::Uni16StringFromUTF8(std::to_string(factor) + ' ') + times);
  }
  return titles;
}

} // namespace PagoraProcessor::Gravure

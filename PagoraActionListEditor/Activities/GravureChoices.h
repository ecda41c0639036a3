#pragma once
// The oversampling and resolution-unit choices of the two gravure activities.
#include <cstdint>

namespace PagoraProcessor::Gravure {

// The oversampling factor; 1 is none.
inline constexpr int32_t sSampleTable[] = {1, 2, 3, 4, 5, 6, 7, 8};
inline constexpr const char* sSampleDescriptions[] = {"None", "2", "3", "4", "5", "6", "7", "8", nullptr};

// 0 pixels per inch, 1 pixels per centimetre.
inline constexpr int32_t sUnitTable[] = {0, 1};
inline constexpr const char* sUnitDescriptions[] = {"ppi", "ppcm", nullptr};

inline constexpr int32_t kDefaultResolution = 140;

} // namespace PagoraProcessor::Gravure

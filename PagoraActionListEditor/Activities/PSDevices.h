#pragma once
// The PostScript device profiles: for each of the 28 output devices three flag words whose
// bits are output options, three mask words saying which options the user may choose (a clear
// bit lets the device fix the option), the paper handling and a few numbers. The activity also
// keeps one int per option (`ExtraPSSettings`) and the clip record (`PSClipSettings`).
#include "VelGenLib/PopupDataModel.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace PagoraProcessor {

constexpr int kPSDeviceCount = 28;
// The device of a new PostScript output step.
constexpr int kDefaultPSDevice = 23;
constexpr std::size_t kPSFlagCount = 83;

// One output option: its key, parameter name, word (0 psf, 1 psg, 2 psh) and bit. An inverted
// option is 1 exactly when its bit is clear.
struct PSFlag {
  const char* key;
  const char* name;
  int word;
  int bit;
  bool inverted;
};

// The options in their declaration order, from "HeaderEps" ('Pf01') to "CalculateOverprints"
// ('Ph01').
extern const std::array<PSFlag, kPSFlagCount> gPSFlags;
// The index in gPSFlags of 'Pg26', the option the clip record holds.
extern const std::size_t kClipRulerFlag;
// The index in gPSFlags of the option keyed `key`; kPSFlagCount for no option.
std::size_t PSFlagIndex(const char* key);

// Paper size: 7 "From Page Setup", 1 "A4", ..., 0 "From Job" (eighth), 8, 9.
extern const int32_t sSizeValues[];
extern const char* const sSizeDescriptions[];
// 0 "Center", 1 "Fit Always", 2 "Tile", 3 "Fit Large Paper".
extern const int32_t sLayoutValues[];
extern const char* const sLayoutDescriptions[];
// 0 "Turn right", 1 "Portrait", 2 "Turn left", 3 "Upside down".
extern const int32_t sOrientationValues[];
extern const char* const sOrientationDescriptions[];
// The clipping box: the five page boxes and 99 "Current".
extern const int32_t sBoxTable[];
extern const char* const sBoxDescriptions[];

// Clipping modes of PSClipSettings::clipping.
constexpr int32_t kManualClipping = 0;
constexpr int32_t kAutomaticClipping = 1;
constexpr int32_t kPageBoxClipping = 2;

class ExtraPSSettings {
public:
  // Paper size value 0, the first layout and orientation, preview resolution 72, the rest 0.
  ExtraPSSettings();

  // One int per option, indexed as gPSFlags; the slot of 'Pg26' is unused (the clip record
  // holds that option).
  std::array<int32_t, kPSFlagCount> flags{};
  // Copies of the current device's values.
  VelGen::PopupDataModel paperSize;
  VelGen::PopupDataModel layout;
  VelGen::PopupDataModel orientation;
  int32_t pathPointLimit = 0;
  int32_t bitmapResolution = 0;
  int32_t tileMargin = 0;
  int32_t tileOverlap = 0;
  int32_t vectorizeText = 0;
  int32_t generateMarks = 0;
  int32_t downsamplingResolution = 0;
  int32_t fontSubsetThreshold = 0;
  float verticalDistortion = 0;
  float horizontalDistortion = 0;
  // Values of the step itself.
  int32_t previewResolution = 72;
  int32_t imageCompression = 0;
};

class PSClipSettings {
public:
  PSClipSettings();

  int32_t manualClippingVertical = 0;    // internal units
  int32_t manualClippingHorizontal = 0;  // internal units
  int32_t tileVerticalCount = 1;
  int32_t tileHorizontalCount = 1;
  int32_t tilePrintVerticalPosition = 1;
  int32_t tilePrintHorizontalPosition = 1;
  int32_t clipping = kPageBoxClipping;
  VelGen::PopupDataModel clippingBox;
  int32_t lockedToRuler = 0;
};

class PSSettings {
public:
  // A record to be assigned: paper size "From Job", the first layout and orientation, the
  // numbers at their defaults and the words 0.
  PSSettings();
  // A row of the device table. `paperSize` is a popup value, `layout` and `orientation` item
  // positions.
  PSSettings(int deviceClass, const char* shortName, uint32_t psf, uint32_t psg, uint32_t psh, uint32_t psfMask,
             uint32_t psgMask, uint32_t pshMask, int paperSize, int layout, int orientation, int vectorizeText,
             int generateMarks);
  PSSettings(const PSSettings&) = default;
  PSSettings& operator=(const PSSettings&) = default;
  virtual ~PSSettings();

  // Rebuilds the three words from the option ints (any non-zero int counts as 1); bits of no
  // option and the bit of 'Pg26' end clear. Masks and values are left alone.
  void UpdatePsfPsgPsh(const ExtraPSSettings& extra);

  // Writes the option ints into the words for the options the masks leave to the user; the
  // bits of the options the device fixes stay.
  void TakeUserFlags(const ExtraPSSettings& extra);

  uint32_t Word(int word) const { return word == 0 ? psf : word == 1 ? psg : psh; }
  uint32_t Mask(int word) const { return word == 0 ? psfMask : word == 1 ? psgMask : pshMask; }

  int32_t deviceClass = 0;  // 1 imagesetter, 0 proofer
  const char* shortName = "";
  uint32_t psf = 0;
  uint32_t psg = 0;
  uint32_t psh = 0;
  uint32_t psfMask = 0;
  uint32_t psgMask = 0;
  uint32_t pshMask = 0;
  VelGen::PopupDataModel paperSize;
  VelGen::PopupDataModel layout;
  VelGen::PopupDataModel orientation;
  int32_t pathPointLimit = 10000;
  int32_t bitmapResolution = 300;
  int32_t tileMargin;   // internal units, half an inch
  int32_t tileOverlap;  // internal units, half an inch
  int32_t vectorizeText = 0;
  int32_t fontSubsetThreshold = 100;  // percent
  int32_t generateMarks = 0;
  int32_t downsamplingResolution = 72;
  float verticalDistortion = 0;    // percent
  float horizontalDistortion = 0;  // percent
};

// The value of an option as the word holds it.
int32_t FlagFromWords(const PSFlag& flag, const PSSettings& settings);
// Sets an option's value to the word's; a stored value other than 0 and 1 stays while the word
// holds the state it reads as (any value but 0 is on).
void SetFlagFromWords(int32_t& value, const PSFlag& flag, const PSSettings& settings);

// The 28 device rows, read-only.
extern const std::array<PSSettings, kPSDeviceCount> gPSDevices;

// The display name of a device; "" for an index outside 0 to 27.
const char* getDeviceName(int index);

} // namespace PagoraProcessor

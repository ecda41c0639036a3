#pragma once
// Where the processor finds fonts: the font folders (one may be the pseudo folder "PS default
// fonts"), whether fonts load only when needed, and how TrueType fonts are encoded.
#include "Framework/FolderList.h"
#include "StepKernel/ActivityParameterList.h"
#include "VelGenLib/PopupDataModel.h"

#include <cstdint>

namespace PagoraProcessor {

class FontSettings {
public:
  // The font folders; older files wrap each folder in a record.
  class FontFolderList : public FolderList {
  public:
    FontFolderList() : FolderList(true) {}
    // One folder: "PS default fonts".
    void SetupDefaults();
  };

  // Delayed load on, "Standard" encoding, no folders.
  FontSettings();

  // 'PFDl' "FontFolderDelayedLoad", 'Affn' "FontFolders", 'PFFe' "FontFolderTTEncoding".
  void AddParameters(boost::ptr_vector<ActivityParameter>& parameters);
  // Delayed load on, the one pseudo folder, "Standard" encoding.
  void SetupDefaults();

  // The pseudo folder, whatever the case of its text.
  static bool IsPSDefaultFonts(const StepKernel::FileProperty& folder);

  int32_t mDelayedLoad = 1;
  VelGen::PopupDataModel mEncoding;  // 0 "Standard", 1 "Macintosh", 2 "Windows"
  FontFolderList mFontFolders;
};

} // namespace PagoraProcessor

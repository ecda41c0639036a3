#pragma once
// The colour list of the PostScript import: for each separation name an imported file may
// contain, the name it is mapped to, its CMYK values and whether it is converted or kept out
// of conversion. The list is the toolkit's list model of its entries, which it owns; an entry
// announces 'modc' after any of its fields changed (whoever sets a field directly calls
// NotifyModelChanged afterwards), which the list passes on as an update of its row.
#include "VelSys/FourCharCode.h"
#include "VelUI/Models/VelUIDefaultListModel.h"
#include "VelUI/Models/VelUIModel.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace VelSys {
class FileSpec;
}

namespace PagoraProcessor {

// Rewrites a custom colour suffix at the end of `name` ("C", "U", "CV", "CVC", "CVU" or "CVP",
// any case, after trailing spaces, not preceded by a letter) to the suffix `target` selects:
// 0 "CVC", 1 "CV", 2 "C", 3 "HC". Answers 2 when it rewrote the name, 1 when it left it as it
// was (not enabled, no suffix, or a target outside 0 to 3).
int pssepcvcchk(std::string& name, bool enabled, int target);

class PSImportColor : public VelUI::VelUIModel {
public:
  static constexpr unsigned long kModelChanged = VelSys::FourCC("modc");
  // Bits of originFlags.
  static constexpr unsigned char kUserDefined = 1;
  static constexpr unsigned char kFoundInFile = 2;
  // A K of 255 means the entry has no colour values.
  static constexpr unsigned char kNoColor = 255;

  PSImportColor() = default;
  ~PSImportColor() override;

  // Non-empty names replace the current ones; origin bits are added; the first call records
  // the initial convert, exclude and origin values. K 255 leaves the colour as it is. Announces
  // the change.
  void SetData(const std::string& newName, const std::string& newRename, unsigned char c, unsigned char m,
               unsigned char y, unsigned char k, unsigned char origin, bool newConvert, bool newExclude);
  // Stores the colour, computes the display colour and announces the change.
  void SetColor(unsigned char c, unsigned char m, unsigned char y, unsigned char k);

  std::string name;
  std::string rename;
  unsigned char cmyk[4] = {0, 0, 0, kNoColor};
  unsigned char rgb[3] = {0, 0, 0};
  unsigned char originFlags = 0;
  bool convert = false;
  bool exclude = false;
  bool initialised = false;
  bool initialConvert = false;
  bool initialExclude = false;
  unsigned char initialOriginFlags = 0;

private:
  void StoreColor(unsigned char c, unsigned char m, unsigned char y, unsigned char k);
};

class PSImportColorList : public VelUI::VelUIDefaultListModel {
public:
  PSImportColorList() = default;
  PSImportColorList(const PSImportColorList&) = delete;
  PSImportColorList& operator=(const PSImportColorList&) = delete;
  ~PSImportColorList() override;

  // Null out of range.
  PSImportColor* GetColor(int index) const;
  // An index past the end appends.
  void InsertColor(int index, std::unique_ptr<PSImportColor> color);
  void BeginAction() override { NotifyBeginAction(); }
  void EndAction() override { NotifyEndAction(); }

  // The first entry whose name equals `name` byte for byte; null when none does.
  PSImportColor* FindColor(const std::string& name) const;
  // As above; when no entry has the exact name and `matchSuffixes` is set, the first entry
  // whose name equals `name` once its custom colour suffix is rewritten to `target`.
  PSImportColor* FindColor(const std::string& name, bool matchSuffixes, int target) const;
  // Merges into the entry of that name or appends a new one. Names containing "registration"
  // or "Registration", and the names "All" and "None", are ignored.
  void AddColorMapping(const std::string& name, const std::string& rename, unsigned char c, unsigned char m,
                       unsigned char y, unsigned char k, unsigned char origin, bool convert, bool exclude);

  struct ColorMapping {
    std::string name;
    std::string rename;
    unsigned char cmyk[4] = {0, 0, 0, PSImportColor::kNoColor};
    unsigned char origin = 0;
    bool convert = false;
    bool exclude = false;
  };
  // AddColorMapping for each mapping in order, in time linear in the list and the mappings: the
  // new entries are inserted at once, after the others. Answers for each mapping the entry it
  // made; null for one merged into an entry or ignored.
  std::vector<PSImportColor*> AddColorMappings(const std::vector<ColorMapping>& mappings);

  // Merges the colour list file into the list, every entry user-defined. A file that cannot be
  // read changes nothing and is reported; so are names too long for a separation (their entries
  // are added all the same). False when the file could not be read: it is missing, not a regular
  // file, larger than 16 MiB, not well-formed, or does not fit in memory; or when it is no colour
  // list: no child of its root holds a "Name" (an empty "Colorlist" reads as an empty list).
  bool ReadColorList(const VelSys::FileSpec& file);
  // Writes every entry; the old file is replaced only when all of it was written. A failure is
  // reported and answered false.
  bool SaveColorList(const VelSys::FileSpec& file) const;

private:
  bool MergeColorListFile(const VelSys::FileSpec& file);
};

} // namespace PagoraProcessor

#pragma once
// The preflight controls an import step may ask for (namespace VelCruise): the fixed catalogue,
// a tree of seven categories; the control with its identifier, alert level and display text;
// the kinds that carry a value in a unit or a font name; and the controls file.
#include "VelSys/Uni16String.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VelSys {
class FileSpec;
}

namespace VelCruise {

// 0 information, 1 warning, 2 error; -1 a stored level outside 0..2.
using AlertLevel = int32_t;
// 0, 1 and 2 stay; every other value becomes -1.
AlertLevel ConvertAlertLevel(int level);

// The text of "cruz/repo/" and `key` in the table "VelCruise".
Uni16String GetReportLocalizedString(const std::string& key);

// Tree queries over the catalogue; the first node with the identifier is taken. 0 for none.
std::optional<std::size_t> GetAddress(int id);
int FirstChild(int id);
int Sibling(int id);
int ParentNode(int id);
// The seven top nodes, in catalogue order.
const std::vector<int>& TopNodes();

class FilterType {
public:
  static constexpr std::size_t kMaxTextLength = 255;

  virtual ~FilterType();

  // 0 plain, 1 a value in a unit, 2 a name.
  virtual int GetKind() const { return 0; }
  // Appends the record body of the controls file: identifier, level, then the kind's data.
  virtual void WriteFilter(std::string& body) const;
  virtual std::unique_ptr<FilterType> Clone() const;
  virtual double GetValue() const { return 0.0; }
  // Null but for the name kind.
  virtual const char* GetName() const { return nullptr; }

  // A new control of the identifier's kind (never null). A value of 0.0 keeps the kind's default
  // value, an empty or null name no name; the preflight-report controls take their own level
  // when `level` is negative. The caller checks IsDefined.
  static std::unique_ptr<FilterType> GetFilter(int id, AlertLevel level, double value, const char* name);

  int GetID() const { return mID; }
  AlertLevel GetLevel() const { return mLevel; }
  void SetLevel(AlertLevel level) { mLevel = level; }
  // The texts of the ancestors from the category down and the control's own text, joined by
  // " -> ", at most 255 bytes (UTF-8).
  const std::string& GetDisplayText() const { return mText; }
  std::string GetLeafText() const { return mText.substr(mLeaf); }
  // Every component of the path has a text key; a control that has not is never shown or kept.
  bool IsDefined() const { return mDefined; }

  // Rebuilds the display text, the leaf position and the defined flag from the identifier.
  void makbuf();
  bool EqualIDs(const FilterType& other) const { return mID == other.mID; }
  // The leaf texts are equal.
  bool EqualShortBuffers(const FilterType& other) const;

protected:
  FilterType(int id, AlertLevel level);
  FilterType(const FilterType&) = default;
  FilterType& operator=(const FilterType&) = default;
  // Replaces the text from the leaf position, bounded to the whole text's limit.
  void SetLeafText(const std::string& text);

private:
  AlertLevel mLevel;
  int mID;
  std::string mText;
  std::size_t mLeaf = 0;
  bool mDefined = true;
};

class FilterParameterizedFloatTyp : public FilterType {
public:
  int GetKind() const override { return 1; }
  void WriteFilter(std::string& body) const override;
  std::unique_ptr<FilterType> Clone() const override;
  double GetValue() const override { return mValue; }

  // Stores the value; the leaf text becomes the value (six decimals with a point, without
  // trailing zeros), a blank and the unit text.
  void SetValue(double value);
  const std::string& GetUnitText() const { return mUnitText; }
  const char* GetUnitKey() const { return mUnitKey; }

protected:
  FilterParameterizedFloatTyp(int id, AlertLevel level, double defaultValue, const char* unitKey);

private:
  double mValue;
  const char* mUnitKey;
  std::string mUnitText;
};

// The value kinds: their default value and unit key.
class FilterParameterizedPointsTyp : public FilterParameterizedFloatTyp {
public:
  FilterParameterizedPointsTyp(int id, AlertLevel level) : FilterParameterizedFloatTyp(id, level, 24, "POINTS") {}
};

class FilterParameterizedMmTyp : public FilterParameterizedFloatTyp {
public:
  FilterParameterizedMmTyp(int id, AlertLevel level) : FilterParameterizedFloatTyp(id, level, 2, "MM") {}
};

class FilterParameterizedInchTyp : public FilterParameterizedFloatTyp {
public:
  FilterParameterizedInchTyp(int id, AlertLevel level) : FilterParameterizedFloatTyp(id, level, 1, "INCH") {}
};

class FilterParameterizedPpiTyp : public FilterParameterizedFloatTyp {
public:
  FilterParameterizedPpiTyp(int id, AlertLevel level) : FilterParameterizedFloatTyp(id, level, 300, "PPI") {}
};

class FilterParameterizedPercentageTyp : public FilterParameterizedFloatTyp {
public:
  FilterParameterizedPercentageTyp(int id, AlertLevel level) : FilterParameterizedFloatTyp(id, level, 100, "PERCENT SIGN") {}
};


class FilterParameterizedNameTyp : public FilterType {
public:
  FilterParameterizedNameTyp(int id, AlertLevel level) : FilterType(id, level) {}

  int GetKind() const override { return 2; }
  void WriteFilter(std::string& body) const override;
  std::unique_ptr<FilterType> Clone() const override;
  const char* GetName() const override { return mName.c_str(); }

  // Stores the name and makes it the leaf text.
  void SetName(const std::string& name);

private:
  std::string mName;
};

// A plain control.
class PlainFilter : public FilterType {
public:
  PlainFilter(int id, AlertLevel level) : FilterType(id, level) {}
};

using FilterList = std::vector<std::unique_ptr<FilterType>>;

// `text` cut to at most `room` bytes without splitting a UTF-8 sequence.
std::string Bounded(const std::string& text, std::size_t room);
// Whether a control's value can be written to a controls file, whose integer part is a signed
// 32-bit word: finite and rounding into that range.
bool FitsControlsFile(double value);

// Appends a signed 32-bit word, most significant byte first, as the controls file holds it.
void AppendWord(std::string& bytes, int32_t value);

// The controls file ("velc", version 1, one record per control, big-endian). Saving replaces
// the file only when all of it was written; loading replaces `filters` only when the whole file
// was read. Controls whose identifier has no text key are skipped. A list holding a value that
// does not fit the file is not saved at all. Each failure is shown to the user and answered false.
bool SaveFilters(const VelSys::FileSpec& file, const FilterList& filters);
bool LoadFilters(const VelSys::FileSpec& file, FilterList& filters);

} // namespace VelCruise

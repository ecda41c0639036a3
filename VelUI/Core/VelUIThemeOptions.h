#pragma once
// The state flags a theme draws a pane with: rows of lists and trees carry whether they are
// active, selected, odd (alternate) and, for their cells, the first or last column.
#include <cstdint>

namespace VelUI {

class VelUIThemeOptions {
public:
  enum Flag : uint32_t {
    kNone = 0,
    kActive = 1u << 0,
    kEnabled = 1u << 1,
    kSelected = 1u << 2,
    kAlternate = 1u << 3,
    kFirstColumn = 1u << 4,
    kLastColumn = 1u << 5,
    kTreeColumn = 1u << 6,
    kNonDisclosableRow = 1u << 7,
    kEmphasized = 1u << 8,
    kSourceListGroup = 1u << 9
  };

  VelUIThemeOptions(uint32_t flags = kNone) : mFlags(flags) {}

  void SetActive(bool on) { Set(kActive, on); }
  void SetEnabled(bool on) { Set(kEnabled, on); }
  void SetSelected(bool on) { Set(kSelected, on); }
  void SetAlternate(bool on) { Set(kAlternate, on); }
  void SetFirstColumn(bool on) { Set(kFirstColumn, on); }
  void SetLastColumn(bool on) { Set(kLastColumn, on); }
  void SetTreeColumn(bool on) { Set(kTreeColumn, on); }
  void SetNonDisclosableRow(bool on) { Set(kNonDisclosableRow, on); }
  void SetEmphasized(bool on) { Set(kEmphasized, on); }
  void SetSourceListGroup(bool on) { Set(kSourceListGroup, on); }

  bool IsActive() const { return Has(kActive); }
  bool IsEnabled() const { return Has(kEnabled); }
  bool IsSelected() const { return Has(kSelected); }
  bool IsAlternate() const { return Has(kAlternate); }
  bool IsFirstColumn() const { return Has(kFirstColumn); }
  bool IsLastColumn() const { return Has(kLastColumn); }
  bool IsTreeColumn() const { return Has(kTreeColumn); }
  bool IsNonDisclosableRow() const { return Has(kNonDisclosableRow); }
  // Selected rows of an active view are drawn emphasised.
  bool IsEmphasized() const { return Has(kEmphasized) || (IsSelected() && IsActive()); }
  bool IsSourceListGroup() const { return Has(kSourceListGroup); }

  uint32_t GetFlags() const { return mFlags; }
  friend bool operator==(const VelUIThemeOptions&, const VelUIThemeOptions&) = default;

private:
  void Set(Flag flag, bool on) { mFlags = on ? (mFlags | flag) : (mFlags & ~static_cast<uint32_t>(flag)); }
  bool Has(Flag flag) const { return (mFlags & flag) != 0; }

  uint32_t mFlags;
};

} // namespace VelUI

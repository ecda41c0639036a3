#pragma once
// A self-drawn notice for an otherwise empty area: one or more lines in large light-grey
// letters, centred on white and scaled to the pane. "__NEWLINE__" in the text separates lines.
#include "VelUI/Controls/VelUIPaneCustom.h"
#include <vector>

namespace VelUI {

class VelUIMessagePane : public VelUIPaneCustom {
public:
  explicit VelUIMessagePane(VelUIPane* parent);
  ~VelUIMessagePane() override;

  const std::vector<Uni16String>& GetLines() const { return mLines; }
  // The lines of a text, split at every marker; empty pieces stay lines.
  static std::vector<Uni16String> SplitLines(const Uni16String& text);

protected:
  bool SetTextSelf(const Uni16String& text) override;
  void DrawSelf(const Rectangle& area) override;

private:
  std::vector<Uni16String> mLines;
};

} // namespace VelUI

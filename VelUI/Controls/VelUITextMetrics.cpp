#include "VelUI/Controls/VelUITextMetrics.h"
#include "VelUI/Core/VelUIPane.h"
#include "VelUI/Core/VelUIWindow.h"

namespace VelUI::TextMetrics {

int GetControlSizeClass(const VelUIPane& pane)
{
  // Themes carry no control size of their own here, so the window's variant decides.
  const unsigned int variant = pane.GetWindow() ? pane.GetWindow()->GetThemeVariant() : 0;
  if (variant == 2 || variant == 3)
    return static_cast<int>(variant);
  return 1;
}

int GetFontSizeClass(const VelUIPane& pane)
{
  const int control = GetControlSizeClass(pane);
  return control == 2 || control == 3 ? control : 1;
}

unsigned int GetCharacterWidth(int sizeClass)
{
  switch (sizeClass) {
  case 3: return 6;
  case 2: return 7;
  default: return 9;
  }
}

unsigned int GetLineHeight(int sizeClass)
{
  switch (sizeClass) {
  case 3: return 12;
  case 2: return 14;
  default: return 18;
  }
}

} // namespace VelUI::TextMetrics

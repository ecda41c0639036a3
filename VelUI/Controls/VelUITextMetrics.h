#pragma once
// Text measured without the platform: fixed character widths and line heights per size class
// (1 regular, 2 small, 3 mini). A pane's control size class is its window's theme variant
// (2 small, 3 mini, anything else regular); its font size class follows the control size.
namespace VelUI {

class VelUIPane;

namespace TextMetrics {
int GetControlSizeClass(const VelUIPane& pane);
int GetFontSizeClass(const VelUIPane& pane);
// 9, 7 or 6 pixels.
unsigned int GetCharacterWidth(int sizeClass);
// 18, 14 or 12 pixels.
unsigned int GetLineHeight(int sizeClass);
} // namespace TextMetrics

} // namespace VelUI

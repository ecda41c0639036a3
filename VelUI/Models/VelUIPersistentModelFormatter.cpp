/*
 * Keeps a copy of the text given at construction and returns it without looking at the model.
 */
#include "VelUI/Models/VelUIPersistentModelFormatter.h"

namespace VelUI {

VelUIPersistentModelFormatter::VelUIPersistentModelFormatter(const Uni16String& text) : mText(text) {}
VelUIPersistentModelFormatter::~VelUIPersistentModelFormatter() = default;
Uni16String VelUIPersistentModelFormatter::GetString(const VelUIModel&) const { return mText; }

} // namespace VelUI

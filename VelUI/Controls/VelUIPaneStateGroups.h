#pragma once
// Panes that keep state of their own (SaveState / RestoreState with a preferences group) keep
// it in their group "Pane ID=<identifier>" of the window's preferences.
#include "VelSys/Preferences.h"

namespace VelUI {

// Adds the groups that are missing.
template <class Pane>
void SaveStateInPaneGroup(const Pane& pane)
{
  if (const auto group = pane.GetPanePreferencesGroup(false))
    pane.SaveState(group.get());
}

// Only when something was saved.
template <class Pane>
void RestoreStateFromPaneGroup(Pane& pane)
{
  if (const auto group = pane.GetPanePreferencesGroup(true))
    pane.RestoreState(group.get());
}

} // namespace VelUI

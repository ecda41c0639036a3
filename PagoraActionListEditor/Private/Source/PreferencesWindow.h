#pragma once
// The program's one preferences window: SERVER (server, user, password and the connection
// lamp) and UNITS (distance and text unit). Every change takes effect at once.
#include "VelUI/Controls/VelUIPreferencesWindow.h"
#include "VelUI/Core/VelUIEditRefusal.h"

#include <string>

namespace VelSys {
class Unit;
}

// The server field refuses a text that is no server name (ServerControl::IsServerName): it is
// neither stored nor looked up, and an alert says why, naming it masked.
class PreferencesWindow : public VelUI::VelUIPreferencesWindow, public VelUI::VelUIEditRefusalListener {
public:
  class ServerPane;

  PreferencesWindow();
  ~PreferencesWindow() override;

  // The open window, or null.
  static PreferencesWindow* sPreferencesWindow;

  ServerPane* GetServerPane() const { return mServerPane; }
  VelUI::VelUIPane* GetServerField() const;
  VelUI::VelUIPane* GetPasswordField() const;
  // "Led_Green", "Led_Red", or "Led_Orange" while connecting, as the lamp shows it.
  std::string GetStatusImageName() const;
  Uni16String GetStatusText() const;
  // The status's lamp and text.
  VelUI::VelUIPane* GetStatusLamp() const;
  VelUI::VelUIPane* GetStatusTextPane() const;

  void EditRefused(VelUI::VelUIPane& field, const VelUI::VelUIEditRefusal& refusal) override;

protected:
  bool DoCloseSelf() override;

private:
  ServerPane* mServerPane = nullptr; // in the pane tree
};

// Opens the window, or brings the open one to the front.
void OpenPreferencesWindow();
// The same on the server tab, made the active window with the keyboard focus in the server
// field, or in the password field when only the password is missing: where the operator is
// asked for the server settings, at start-up and by the menu command.
void OpenPreferencesWindowForServer();

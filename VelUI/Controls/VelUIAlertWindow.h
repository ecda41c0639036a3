#pragma once
// Alerts: dialogs whose content the toolkit fixes, a picture at the left, a wrapped message
// (400 wide) at the top right and optional content below it, above the answer buttons.
// Alerts do not show themselves: the caller picks the window layer (kind 8 runs a modal loop
// inside Show) and reads the answer from the yes/no window.
#include "VelUI/Controls/VelUIYesNoWindow.h"
#include <cstdint>
#include <functional>

namespace VelUI {

class VelUIBorderLayout;
class VelUIDrawingImage;
class VelUIPaneImage;
class VelUIPaneStaticText;

// The system's alert icons: error, warning, information and question.
enum IconType : int32_t { kIconStop = 0, kIconCaution = 1, kIconNote = 2, kIconQuestion = 3 };

class VelUIAlertWindow : public VelUIYesNoWindow {
public:
  // Makes a new 64 by 64 image of a system alert icon (the caller owns it), or null.
  using IconMaker = std::function<VelUIDrawingImage*(IconType)>;

  // No message and no buttons.
  VelUIAlertWindow(unsigned int layer, unsigned int keyword, unsigned int id, const char* table);
  // Window 'null' without a string table. A non-empty Yes text makes the Yes button, which
  // Return presses; a non-empty Cancel text the Cancel button, which Escape presses.
  VelUIAlertWindow(unsigned int layer, unsigned int keyword, const Uni16String& message, const Uni16String& yes,
                   const Uni16String& cancel);
  VelUIAlertWindow(unsigned int layer, unsigned int keyword, const Uni16String& message, const Uni16String& yes);
  VelUIAlertWindow(unsigned int layer, unsigned int keyword, const Uni16String& message);
  ~VelUIAlertWindow() override;

  void SetMessage(const Uni16String& message);
  Uni16String GetMessage() const;
  // `owned` hands the image to the picture.
  void SetImage(VelUIDrawingImage* image, bool owned);
  // The system icon of the kind; any other value empties the picture. An alert whose picture
  // nobody chose shows, where the platform has alert icons, the question icon when it offers a
  // second answer (No or Cancel), else the information icon.
  void SetIcon(IconType icon);
  // The application's own icon again (empty when the application's file is not found).
  void InitializeImage();
  // Below the message; replaces (and deletes) the layout given before.
  void SetOptionalContent(VelUILayout* content);
  void SetOptionalContent(VelUIPane* content, SizeHint horizontal, SizeHint vertical);

  VelUIPaneImage* GetPicture() const { return mPicture; }
  VelUIPaneStaticText* GetMessagePane() const { return mMessage; }

  // The platform's alert icons (VelUI/Qt installs one); without it SetIcon empties the picture.
  static void SetIconMaker(IconMaker maker);

protected:
  // Sizes the window to its content before every show.
  void ShowSelfBefore() override;

private:
  void BuildContent(const Uni16String& message);
  void SetButtons(const Uni16String& yes, const Uni16String& cancel);

  VelUIPaneImage* mPicture = nullptr;
  VelUIPaneStaticText* mMessage = nullptr;
  VelUIBorderLayout* mMessageLayout = nullptr; // owned by the content layout
  bool mPictureChosen = false;
};

// An alert of its own type, so that a caller can derive from it and be told apart.
class VelUIBlockingAlertWindow : public VelUIAlertWindow {
public:
  VelUIBlockingAlertWindow(unsigned int layer, unsigned int keyword, unsigned int id, const char* table);
};

// Asks whether to save the changes to a document: Save (Yes, the default button), Cancel
// (Escape) and Don't save (No, which Command-D presses and which has the focus).
class VelUISaveChangesAlertWindow : public VelUIAlertWindow {
public:
  VelUISaveChangesAlertWindow(unsigned int layer, unsigned int keyword, unsigned int id);

  // Names the document in the question; an empty name asks without it.
  void SetDocumentName(const Uni16String& name);
  void HandleEvent(VelUIEvent& event) override;
};

} // namespace VelUI

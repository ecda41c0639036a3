// Takes a picture of the editor window with a few steps, offscreen:
//
//   EditorScreenshot <picture.png>
//
// The program starts as an operator starts it, on a list given on its command line; the PDF
// output step, whose pane shows the most, is selected and the window's widget is grabbed.
#include "Private/Tests/EditorShellTestSupport.h"

#include "ProcessorSetupUI/Private/Source/ProcessorSetupWindow.h"
#include "VelUI/Models/VelUIListSelection.h"

#include <QApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: EditorScreenshot <picture.png>\n");
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const QString picture = QString::fromLocal8Bit(argv[1]);
  const auto file = EditorShellTests::TemporaryHome() / "Prepress for labels.pal";
  EditorShellTests::WriteFile(file, EditorShellTests::ActionListText({"OpnF", "SelF", "Trap", "SRFu", "PDFo", "CloF"}));
  bool saved = false;
  EditorShellTests::RunProgram({QString::fromStdString(file.string())}, [&] {
    ProcessorSetupWindow* window = EditorShellTests::FrontEditor();
    window->SetSize(1360, 660);
    VelUI::VelUIListSelection* selection = window->GetStepSelection();
    selection->Clear();
    selection->SetSelected(4, true);
    selection->NotifySelectionChanged();
    EditorShellTests::TurnLoop(300);
    saved = EditorShellTests::WidgetOf(window)->grab().save(picture, "PNG");
  });
  if (!saved)
    std::fprintf(stderr, "could not write %s\n", argv[1]);
  return saved ? 0 : 1;
}

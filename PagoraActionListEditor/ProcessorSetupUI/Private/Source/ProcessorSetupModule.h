#pragma once
// The editor module: its start-up, and the functions that make or reuse editor windows.
#include "VelSys/Uni16String.h"
#include <string>
#include <vector>

enum class ActionListReadFailure;
struct ActionListUnreadValue;

namespace VelSys {
class FileSpec;
class Unit;
}
namespace VelUI {
class VelUIWindow;
}
class HalixRemoteEditPath;
class ProcessorSetupWindow;
namespace Halix {
class RemoteFileBrowserInterface;
}

// Once, at start-up: data types, template editor, container list, activity registration,
// units, and the action-list editor hook of the widget kit.
void ProcessorSetupModuleInitialize();
// What opening a list needs of every registered kind, made ahead of the first list: once the
// first window shows, so that the start does not wait for it.
void ProcessorSetupModulePrepareKinds();
// XML message handler, then the registration of every processor activity.
void PagoraProcessorUIInitialize();
// The drag types of activities and of steps.
void ProcessorSetupWindowRegisterMimeTypes();

// A new, empty editor window, not shown.
ProcessorSetupWindow* CreateProcessorSetupWindow();
// The open window of `file` (front-most first), else a new one with the file loaded. A file that
// cannot be read as an action list gets no window: an alert names it and says why, and the
// answer is null.
ProcessorSetupWindow* OpenProcessorSetupWindow(const VelSys::FileSpec& file);
// The operator's words for why a file could not be read as an action list, with the line of the
// fault of damaged XML when it is known (above 0).
Uni16String DescribeActionListReadFailure(ActionListReadFailure failure, long line);
// One line of the Open alert about a stored value shown otherwise: "step 3 (Join): OnAllObjects
// (OnAO) holds 12abc, shown as 1; an edit of this step saves 1", each stored text masked.
Uni16String DescribeUnreadValue(const ActionListUnreadValue& value);
// What a list refers to and the program does not read: "the document type "pal.dtd", &job;, %p;".
Uni16String DescribeUnreadEntities(const std::string& externalSubset, const std::vector<std::string>& entities);

// The server file browser of the activity panes' path fields (the field is not used), for the
// window-layer word 0x307 or 0x308; the caller owns it.
Halix::RemoteFileBrowserInterface* CreateBrowser(HalixRemoteEditPath* path, unsigned int layer);

// The editor's units: a unit code of the general library (millimetre for a code it does not
// list) and the decimals shown for a quantity in a unit.
const VelSys::Unit& GetCorrespondingUnit(unsigned code);
int GetUnitPrecision(const VelSys::Unit& unit);

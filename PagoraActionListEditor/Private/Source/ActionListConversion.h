#pragma once
// Converting the action lists of a folder tree to the current form, one file at a time, so that
// the caller can show the progress and stop between two files. A list is rewritten, in one
// piece, only when nothing of it would be lost; every other file is left byte for byte as it
// was, and the conversion says why. Only files inside the chosen folder are read and written:
// no link is followed, and a file is replaced only while it is still the file that was read.
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"
#include "VelSys/FileSpec.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// What rewriting one step, or the list's own element, would change of what the file holds.
struct ActionListLoss {
  std::size_t step = 0; // 1 for the first step; 0 for the list's own element
  std::string kind;     // the step's "Key"
  std::vector<StepChange> changes;     // of a step: what its rebuilt element holds otherwise, in order
  std::vector<std::string> elements;   // of the list's own element: names of children other than steps
  std::vector<std::string> attributes; // of the list's own element: names of attributes the rewrite does not write
};

// A file the conversion left as it was, and why.
struct ActionListLeftAlone {
  enum class Reason {
    kUnreadable,      // not readable as an action list: `failure` and `line` say why, as Open does
    kUnknownKinds,    // it holds steps of kinds that are not registered: `detail` lists their keys
    kOtherElements,   // it holds elements other than steps: `detail` lists their names
    kWouldLose,       // rewriting its steps would drop what `losses` lists
    kLink,            // it is a link: `detail` is where it leads
    kFolderLink,      // a folder on its path is a link now: `detail` is that folder below the chosen one
    kOpenWithChanges, // an editor window shows it with changes not saved yet
    kChanged,         // it was changed or replaced while it was converted; that version stays
    kNotWritten,      // the new file could not be written: `detail` is the error
  };

  VelSys::FileSpec file;
  Reason reason;
  ActionListReadFailure failure = ActionListReadFailure::kNone;
  long line = 0;
  std::string detail;
  std::vector<ActionListLoss> losses; // in step order, the list's own element first
};

class ActionListConversion {
public:
  // Whether an editor window shows the file with changes not saved yet.
  using OpenWithChanges = std::function<bool(const VelSys::FileSpec&)>;
  // Called with each file after it was read and converted in memory, before the new version is
  // written.
  using BetweenReadAndWrite = std::function<void(const VelSys::FileSpec&)>;

  // Collects every "*.pal" of the folder and its sub-folders (links to folders are not followed),
  // in the order of the folder walk, and keeps the folder open for the conversion.
  explicit ActionListConversion(const VelSys::FileSpec& folder, OpenWithChanges openWithChanges = {});
  ~ActionListConversion();
  ActionListConversion(const ActionListConversion&) = delete;
  ActionListConversion& operator=(const ActionListConversion&) = delete;

  const VelSys::FileSpec& GetFolder() const { return mFolder; }
  const std::vector<VelSys::FileSpec>& GetFiles() const { return mFiles; }
  // Files looked at so far.
  std::size_t GetDone() const { return mDone; }
  bool IsFinished() const { return mDone == mFiles.size(); }
  // The file that ConvertNext takes; null when finished.
  const VelSys::FileSpec* GetNext() const { return IsFinished() ? nullptr : &mFiles[mDone]; }
  // Converts, or leaves alone, the next file; false when none was left.
  bool ConvertNext();
  void ConvertAll();

  std::size_t GetConverted() const { return mConverted; }
  const std::vector<ActionListLeftAlone>& GetLeftAlone() const { return mLeftAlone; }

  // For tests, which change the files while they are converted; empty ends it.
  static void SetBetweenReadAndWrite(BetweenReadAndWrite hook);

private:
  void Convert(const VelSys::FileSpec& file);
  void LeaveAlone(const VelSys::FileSpec& file, ActionListLeftAlone::Reason reason, std::string detail = {});
  void LeaveUnreadable(const VelSys::FileSpec& file, int error);

  VelSys::FileSpec mFolder;
  int mFolderDescriptor = -1;
  int mFolderError = 0; // why the folder could not be opened
  OpenWithChanges mOpenWithChanges;
  std::vector<VelSys::FileSpec> mFiles;
  std::size_t mDone = 0;
  std::size_t mConverted = 0;
  std::vector<ActionListLeftAlone> mLeftAlone;
};

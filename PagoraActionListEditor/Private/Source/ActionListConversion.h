#pragma once
// Converting the action lists of a folder tree to the current form, one file at a time, so that
// the caller can show the progress and stop between two files. A list is rewritten, in one
// piece, only when nothing of it would be lost; every other file is left byte for byte as it
// was, and the conversion says why.
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "VelSys/FileSpec.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// A file the conversion left as it was, and why.
struct ActionListLeftAlone {
  enum class Reason {
    kUnreadable,      // not readable as an action list: `failure` and `line` say why, as Open does
    kUnknownKinds,    // it holds steps of kinds that are not registered: `detail` lists their keys
    kOtherElements,   // it holds elements other than steps: `detail` lists their names
    kLinkOutside,     // a link whose target lies outside the chosen folder: `detail` is the target
    kOpenWithChanges, // an editor window shows it with changes not saved yet
    kNotWritten,      // the new file could not be written: `detail` is the error
  };

  VelSys::FileSpec file;
  Reason reason;
  ActionListReadFailure failure = ActionListReadFailure::kNone;
  long line = 0;
  std::string detail;
};

class ActionListConversion {
public:
  // Whether an editor window shows the file with changes not saved yet.
  using OpenWithChanges = std::function<bool(const VelSys::FileSpec&)>;

  // Collects every "*.pal" of the folder and its sub-folders (links to folders are not followed),
  // in the order of the folder walk.
  explicit ActionListConversion(const VelSys::FileSpec& folder, OpenWithChanges openWithChanges = {});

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

private:
  void Convert(const VelSys::FileSpec& file);
  void LeaveAlone(const VelSys::FileSpec& file, ActionListLeftAlone::Reason reason, std::string detail = {});

  VelSys::FileSpec mFolder;
  std::filesystem::path mRoot; // the folder with every link resolved
  OpenWithChanges mOpenWithChanges;
  std::vector<VelSys::FileSpec> mFiles;
  std::size_t mDone = 0;
  std::size_t mConverted = 0;
  std::vector<ActionListLeftAlone> mLeftAlone;
};

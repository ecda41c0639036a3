#pragma once
// Converting the action lists of a folder tree to the current form, one file at a time. A list
// is rewritten, in one piece, only when nothing of it would be lost and its text changes; every
// other file is left byte for byte as it was, and the conversion says why. Only files inside the
// chosen folder are read and written: no link is followed, and a file is replaced only while it
// is still the file that was read. Each step is rebuilt, compared with the step read and written
// to the new file, then dropped: the conversion holds the list read and one rebuilt step at a
// time. Run in the background, it reads and replaces lists on one thread of its own for the run
// and rebuilds steps in slices from the main loop, a large step in slices of its own with the
// loop turning in between, so that the caller can show the progress and stop it at any moment.
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/StepComparison.h"
#include "VelSys/FileSpec.h"
#include "VelSys/Timer.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What rewriting one step, or the list's own element, would change of what the file holds.
struct ActionListLoss {
  std::size_t step = 0; // 1 for the first step
  std::string kind;     // the step's "Key"
  std::vector<StepChange> changes; // what its rebuilt element holds otherwise, in order
};

// A file the conversion left as it was, and why.
struct ActionListLeftAlone {
  enum class Reason {
    kUnreadable,      // not readable as an action list: `failure` and `line` say why, as Open does
    kUnknownKinds,    // it holds steps of kinds that are not registered: `detail` lists their keys
    kOtherElements,   // it holds elements other than steps: `detail` lists their names
    kWouldLose,       // rewriting its steps would drop what `losses` lists
    kNewerVersion,    // its root's "Version", `detail`, is newer than this program writes, or no version number
    kUnreadEntities,  // it refers to what the reader does not read: the document type's external part, `detail`, and `unreadEntities`
    kLink,            // it is a link: `detail` is where it leads, or the text it holds when it leads nowhere
    kFolderLink,      // a folder on its path is a link now: `detail` is that folder below the chosen one
    kOpen,            // an editor window shows it: the window's next save would write the old form back
    kOpenWithChanges, // an editor window shows it with changes not saved yet
    kChanged,         // it was changed or replaced while it was converted; that version stays
    kTooLarge,        // its new text would be larger than the largest list Open reads
    kNotWritten,      // the new file could not be written: `detail` is the error
  };

  VelSys::FileSpec file;
  Reason reason;
  ActionListReadFailure failure = ActionListReadFailure::kNone;
  long line = 0;
  std::string detail;
  std::vector<ActionListLoss> losses; // in step order
  // kUnknownKinds: the names of the other elements it holds as well, which a rewrite would remove too.
  std::string otherElements;
  std::vector<std::string> unreadEntities; // kUnreadEntities: "&job;", "%p;"

};

// What the walk of the chosen folder passed over, and why.
struct ActionListPassedOver {
  enum class Reason {
    kUnreadableFolder,    // a folder that could not be read: `detail` is the system's reason
    kFolderLink,          // a link to a folder, not followed: `detail` is where it leads, or the text it holds
    kFolderNamedLikeList, // a folder named as a list is: the lists in it are converted with the others
  };

  VelSys::FileSpec entry;
  Reason reason;
  std::string detail;
};

class ActionListConversion {
public:
  enum class InWindow { kNo, kOpen, kOpenWithChanges };
  // Whether an editor window shows the file, and with changes not saved yet. Main thread.
  using OpenInWindow = std::function<InWindow(const VelSys::FileSpec&)>;
  // Called with each file after it was read, before any of its new version is written; in the
  // background on the conversion's own thread.
  using BetweenReadAndWrite = std::function<void(const VelSys::FileSpec&)>;
  // Called from the main loop while the conversion runs in the background: as it moves on, and
  // once when it has ended.
  using Changed = std::function<void()>;
  // Lets the main loop deliver the events that wait (keys, clicks, paints, a quit request) and
  // returns: called between the slices of one step too large for a slice of its own.
  using DeliverEvents = std::function<void()>;
  // For tests: called on the main thread inside the rebuild of a step in the background, every
  // few thousand nodes, once the loop has had its turn when it was due.
  using InsideStep = std::function<void()>;

  // Collects every "*.pal" of the folder and its sub-folders (links to folders are not followed),
  // in the order of the folder walk, notes what the walk passes over, and keeps the folder open
  // for the conversion.
  explicit ActionListConversion(const VelSys::FileSpec& folder, OpenInWindow openInWindow = {});
  // Stops a run in the background and waits for its thread.
  ~ActionListConversion();
  ActionListConversion(const ActionListConversion&) = delete;
  ActionListConversion& operator=(const ActionListConversion&) = delete;

  const VelSys::FileSpec& GetFolder() const { return mFolder; }
  // Why the chosen folder could not be read (a system error number); 0 when it was.
  int GetFolderError() const { return mFolderError; }
  const std::vector<VelSys::FileSpec>& GetFiles() const { return mFiles; }
  const std::vector<ActionListPassedOver>& GetPassedOver() const { return mPassedOver; }
  // Files looked at so far; a list left whole by a cancel is not among them.
  std::size_t GetDone() const { return mDone; }
  bool IsFinished() const { return mDone == mFiles.size(); }
  // The file being converted, or that ConvertNext takes; null when finished.
  const VelSys::FileSpec* GetNext() const { return IsFinished() ? nullptr : &mFiles[mDone]; }
  // How far the list being converted in the background has come, from 0 to 1.
  double GetCurrentProgress() const;

  // Converts, or leaves alone, the next file here and now; false when none was left.
  bool ConvertNext();
  void ConvertAll();

  // Converts the files in the background, the main loop turning meanwhile; `changed` tells the
  // caller of each step forward and of the end. Inside a large step the loop turns through
  // `deliver`, so that a cancel is heard there too; the run itself is not entered again meanwhile.
  void Start(Changed changed, DeliverEvents deliver = {});
  // Touches no further list: the one being converted is left whole, or finished when its new
  // version was already taking its place. Answers true when the run has ended at once (it had
  // not begun); otherwise it stops at the next slice of its work and says so through `changed`.
  bool Cancel();
  // Cancel was asked for while a list was being converted, and the run has not ended yet.
  bool IsStopping() const { return mCancelled.load() && IsRunning(); }
  bool IsRunning() const { return mPhase != Phase::kEnded; }
  bool WasCancelled() const { return mCancelled.load(); }

  std::size_t GetConverted() const { return mConverted; }
  // Lists whose text was already the current one: they were not rewritten.
  std::size_t GetAlreadyCurrent() const { return mAlreadyCurrent; }
  // Lists replaced by a rename after a last check, the file system exchanging no names in one step.
  std::size_t GetReplacedByRename() const { return mReplacedByRename; }
  const std::vector<ActionListLeftAlone>& GetLeftAlone() const { return mLeftAlone; }

  // For tests, which change the files while they are converted; empty ends it.
  static void SetBetweenReadAndWrite(BetweenReadAndWrite hook);
  static void SetInsideStep(InsideStep hook);
  // The largest text a rewritten list may have, in bytes: the largest list Open reads.
  static std::size_t GetLargestText();
  // For tests: another largest text; 0 gives back the usual one.
  static void SetLargestText(std::size_t bytes);

  // How often, at most, `changed` hears of the progress inside the run, in seconds.
  static constexpr double kReportInterval = 0.25;

private:
  struct List;
  class Worker;
  enum class Phase { kNext, kReading, kRebuilding, kReplacing, kEnded };

  // The first part of a file's conversion, on the main thread: a list open in a window is left alone.
  std::unique_ptr<List> Begin(const VelSys::FileSpec& file) const;
  void CheckWindows(List& list) const;
  // Any thread: reads the file, reached from the chosen folder; a cancel stops the parse.
  void Read(List& list) const;
  // Main thread: rebuilds steps, compares each with the step read and writes it to the new file
  // (or compares its text with the file's while that is still the same), until `deadline` has
  // passed (at least one step); true when every step is done. In the background a step that
  // goes on past `deadline` is cut into slices (Between), and a cancel leaves the list whole.
  bool Rebuild(List& list, double deadline, bool background = false);
  // Inside a step's rebuild in the background: once the slice is over, the loop delivers the
  // events that wait and a new slice begins; throws to stop the step when the run was cancelled.
  void Between();
  // Any thread: the new version takes the file's place.
  void Replace(List& list) const;
  // The new text of the list begins: compared with the file, or written beside it.
  void StartText(List& list) const;
  static void StopText(List& list);
  // Main thread: notes the outcome; a list left whole by a cancel is not counted.
  void Finish(const List& list);

  // The background run.
  void Tick();
  // Whether a list may be read or replaced here and now rather than on the worker: a small one.
  bool IsSmall(const List& list) const;
  void RunOffMain(void (ActionListConversion::*work)(List&) const);
  // Whether the work handed to the worker has ended.
  bool TakeWorkBack();
  void Report(bool always);
  void End();

  VelSys::FileSpec mFolder;
  int mFolderDescriptor = -1;
  int mFolderError = 0; // why the folder could not be opened
  OpenInWindow mOpenInWindow;
  std::vector<VelSys::FileSpec> mFiles;
  std::vector<ActionListPassedOver> mPassedOver;
  std::size_t mDone = 0;
  std::size_t mConverted = 0;
  std::size_t mAlreadyCurrent = 0;
  std::size_t mReplacedByRename = 0;
  std::vector<ActionListLeftAlone> mLeftAlone;

  Phase mPhase = Phase::kEnded;
  Changed mChanged;
  std::unique_ptr<List> mList; // the list being converted in the background
  std::atomic<bool> mCancelled{false};
  std::atomic<bool> mWorkDone{false};
  bool mBegun = false;   // the run has had its first turn
  bool mOffMain = false; // the list's reading or replacing was handed to the worker
  VelSys::Timer mTimer;
  std::unique_ptr<Worker> mWorker; // one thread for the whole run, made when first needed
  double mReportedAt = 0.0;        // when `changed` last heard of the progress
  DeliverEvents mDeliver;
  bool mInTick = false;     // a turn of the run is under way: the loop, turned inside it, does not enter it again
  double mSliceEnd = 0.0;   // when the slice of the step being rebuilt ends
  bool mCheckpointReached = false; // the step being rebuilt is large enough to be cut
  // What a step element that holds no children is rebuilt with after its start tag, by kind and
  // by whether the list is XML 1.1: the parameters of the first such step rebuilt whole, as
  // Xml::childContent writes them. The activity reads them from nothing the step holds.
  std::map<std::pair<unsigned, bool>, std::string> mBareContent;
};

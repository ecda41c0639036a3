#pragma once
// Writing and reading whole action-list files: the steps of a list in order, each as its
// "pws.activity" element, under the root "pws.activities" with the action-list document type.
// The editor window brackets the changes of its list model and owns the steps; these
// operations work on a plain ordered list, so that they need no window.
#include "ProcessorSetupUI/Private/Source/StepComparison.h"
#include "VelSys/AtomicFile.h"
#include "VelSys/FileSpec.h"
#include "VelXml/Attribute.h"
#include "VelXml/Object.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class ActionListHost;
class WorkflowStep;

namespace Xml {
class Document;
class DocumentWriter;
class InStream;
class OutStream;
}

using WorkflowStepList = std::vector<std::unique_ptr<WorkflowStep>>;

// What a list file holds around its steps, read with them and written back around them. The
// comments, processing instructions and text between the root's steps go with the step they
// precede (WorkflowStep::GetLeadingNodes); those after the last step are the root's trailing
// nodes here. A new list has an empty frame.
struct ActionListFrame {
  Xml::NodeList beforeDoctype; // comments and processing instructions before the document type
  Xml::NodeList beforeRoot;    // between the document type and the root
  Xml::NodeList afterRoot;     // after the root
  // The root's attributes as read, in their order; "Version" is written "1.0" in its place (first
  // when the root had none), also over a newer one (which Open names).
  std::vector<Xml::Attribute> rootAttributes;
  Xml::NodeList trailing; // the root's comments, processing instructions and text after its last step

  ActionListFrame Clone() const;
  bool IsEmpty() const;
};

// The outcome of a save: the file written, or why nothing was.
struct ActionListSaveResult {
  bool saved = false;
  VelSys::FileSpec file; // the file saved to (extension "pal"), also on failure
  std::string error;     // empty when saved
  // The file was not the one expected (another program wrote or replaced it since the window read
  // or saved it): nothing was written.
  bool changed = false;
  std::optional<VelSys::FileIdentity> identity; // the file as written, when saved and known
  explicit operator bool() const { return saved; }
};

// Why a file could not be read as an action list.
enum class ActionListReadFailure {
  kNone,
  kMissing,         // no such file
  kFolder,          // a folder
  kNotAFile,        // a fifo, a device, a socket
  kNoPermission,    // the system refuses to let this user read it
  kTooLarge,        // larger than the reader takes, or than memory holds
  kUnreadable,      // the system could not read it
  kEmpty,           // nothing but white space
  kNotXml,          // text or data that is not XML
  kDamaged,         // XML that breaks off or is malformed
  // Well-formed XML beyond a bound of the reader (Xml::DocumentReader):
  kNestedTooDeep,       // elements nested deeper than it follows
  kEntityTooLong,       // an entity declared longer than it expands
  kTooManyExpansions,   // more entity expansions than it makes
  kNotAnActionList, // well-formed XML of another kind
};

// A stored value that its step's kind does not read back as stored: the step shows another
// value in its place, and an edit of the step saves that one.
struct ActionListUnreadValue {
  std::size_t step = 0; // 1 for the first step of the list as loaded; 0 for the list's root
  std::string kind;     // the step's "Key"
  StepChange change;    // IsValueChange, or the step's or the root's newer "Version" (kNewerVersion)
};

// What a step's kind said while the step was read to be checked ("invalid color"; see
// ReadingMessages), or what the pane of the step shown at once said while the window was made.
struct ActionListReadMessage {
  std::size_t step = 0;     // 1 for the first step of the list as loaded; 0 for the list
  std::string kind;         // the step's "Key"
  std::string text;         // UTF-8
  bool valuesNamed = false; // the step's values read otherwise are named: its kind's refusals in words
};

// What a load leaves out of the list: it is not shown, and a save of the list does not keep it.
struct ActionListLeftOut {
  static constexpr std::size_t kUnreadValuesKept = 50;

  int unknownSteps = 0;                  // steps whose "Key" names no registered activity, or that have none
  std::vector<std::string> unknownKinds; // their "Key" texts, once each, in file order; "" for a step without one
  // Other elements of the root ("Conditional" among them): each name once, in file order, with its count.
  std::vector<std::pair<std::string, int>> otherElements;
  // Values the steps hold and do not show: the first kUnreadValuesKept in list order (a newer
  // version of the list's root first), and how many there are in all.
  std::vector<ActionListUnreadValue> unreadValues;
  std::size_t unreadValueCount = 0;
  std::size_t newerVersionCount = 0; // of unreadValueCount, the newer versions (kNewerVersion)
  // What the file refers to and the reader does not read, which reads as nothing and a save does
  // not write: the document type's external part (its system identifier) and the entities
  // ("&job;", "%p;"; Xml::DocumentReader::getUnreadEntities).
  std::string externalSubset;
  std::vector<std::string> unreadEntities;
  // What was said while the steps were read, each text once a step: the first kUnreadValuesKept
  // in list order, and how many of all are to be said (`valuesNamed` false: a step whose values
  // are named has said in words what its kind refused).
  std::vector<ActionListReadMessage> readMessages;
  std::size_t readMessageCount = 0;
  bool IsEmpty() const
  {
    return unknownSteps == 0 && otherElements.empty() && unreadValueCount == 0 && externalSubset.empty() &&
           unreadEntities.empty() && readMessageCount == 0;
  }
  // Keeps one said of a step (the list's when `step` is 0) after those of the steps up to it.
  void AddReadMessage(ActionListReadMessage message);
  bool HasUnreadEntities() const { return !externalSubset.empty() || !unreadEntities.empty(); }
};

struct ActionListReadResult {
  std::optional<WorkflowStepList> steps; // none on failure
  ActionListReadFailure failure = ActionListReadFailure::kNone;
  long line = 0; // where damaged XML breaks, when known
  ActionListLeftOut leftOut; // what the steps leave out of the file
  ActionListFrame frame;     // what the file holds around its steps
  std::optional<VelSys::FileIdentity> identity; // the file as it was read, when known
};

// Writes a list file a step at a time, in exactly the text WriteText gives the whole list (which is
// built on it): Begin, WriteStep for each step in list order, End. The text is passed on to the
// stream in blocks as it is written; the steps are not copied and need not all exist at once.
// The same stream is given to every call.
class ActionListWriter {
public:
  ActionListWriter();
  ~ActionListWriter();
  ActionListWriter(const ActionListWriter&) = delete;
  ActionListWriter& operator=(const ActionListWriter&) = delete;

  // `xml11`: the list holds control characters that only XML 1.1 carries (NeedsXml11 of the frame
  // or of any step). A step that holds one in a list begun without fails the stream.
  void Begin(Xml::OutStream& stream, const ActionListFrame& frame, bool xml11 = false);
  // The step's leading nodes, then its element with "Version" "2.0" and its activity's "Name"
  // and "Key".
  void WriteStep(Xml::OutStream& stream, const WorkflowStep& step);
  // The same for a step whose element holds no children: `content` (Xml::childContent of a step
  // element of this writer's version) after its start tag in place of them.
  void WriteStep(Xml::OutStream& stream, const WorkflowStep& step, std::string_view content);
  // The frame's trailing nodes, the root's end and the nodes after the root; passes the rest of
  // the text on. A text that failed marks the stream failed.
  void End(Xml::OutStream& stream, const ActionListFrame& frame);

  static bool NeedsXml11(const ActionListFrame& frame);
  static bool NeedsXml11(const WorkflowStep& step);

private:
  Xml::OutStream* mStream = nullptr;
  std::unique_ptr<Xml::DocumentWriter> mWriter;
  std::string mName; // the activity's name, kept for the next step
};

class ActionListFile {
public:
  static constexpr const char* kExtension = "pal";
  static uint32_t GetFileType(); // 'PACL'

  // Whether the file's extension is "pal", in any case ("PAL", "Pal").
  static bool HasListExtension(const VelSys::FileSpec& file);
  // The file a save to `file` writes: the file itself when its extension is "pal" in any case,
  // else the same name with the extension "pal".
  static VelSys::FileSpec GetSaveFileSpec(const VelSys::FileSpec& file);

  // The document of the frame and the steps: each step's leading nodes and element cloned, the
  // element with "Version" "2.0" and the "Name" and "Key" of its activity.
  // The steps are given in list order, as the list holds them.
  static std::unique_ptr<Xml::Document> MakeDocument(const ActionListFrame& frame,
                                                     std::span<const WorkflowStep* const> steps);
  static std::unique_ptr<Xml::Document> MakeDocument(std::span<const WorkflowStep* const> steps);
  static std::unique_ptr<Xml::Document> MakeDocument(const WorkflowStepList& steps);
  // Writes the text of MakeDocument's document from the steps' own elements, without copying
  // them (ActionListWriter). What Save writes.
  static void WriteText(const ActionListFrame& frame, std::span<const WorkflowStep* const> steps,
                        Xml::OutStream& stream);
  static void WriteText(std::span<const WorkflowStep* const> steps, Xml::OutStream& stream);

  // Replaces the file in one piece, then marks it with the action-list file type. On any
  // failure the old file is left exactly as it was and the result says why. The steps are
  // not touched: committing the step being edited is the caller's part.
  // With `expected`, the file is replaced only while it is that file or no longer exists;
  // otherwise nothing is written and the result says `changed`.
  static ActionListSaveResult Save(const ActionListFrame& frame, std::span<const WorkflowStep* const> steps,
                                   const VelSys::FileSpec& file, const VelSys::FileIdentity* expected = nullptr);
  static ActionListSaveResult Save(std::span<const WorkflowStep* const> steps, const VelSys::FileSpec& file);
  static ActionListSaveResult Save(const WorkflowStepList& steps, const VelSys::FileSpec& file);

  // The steps of the file in file order; elements that are not steps and steps of kinds that
  // are not registered are dropped. Nothing when the file cannot be read, is not XML or is not
  // an action list.
  static std::optional<WorkflowStepList> Load(const VelSys::FileSpec& file);
  // The same, saying why when the file cannot be taken. The parser's fatal error is not
  // reported to the XML library's message handler: the caller tells the user.
  static ActionListReadResult Read(const VelSys::FileSpec& file);
  // The document of the file after the same checks, its root "pws.activities"; null when the
  // file cannot be taken, with `failure`'s failure and line saying why (its steps stay empty).
  // The attributes the file's document type defaults otherwise than the one a save writes are
  // in the document; what the reader did not read is in `failure.leftOut` (externalSubset,
  // unreadEntities).
  static std::unique_ptr<Xml::Document> ReadDocument(const VelSys::FileSpec& file, ActionListReadResult& failure);
  // What every opening on this thread uses, made before the first: called at start-up, so that
  // the first list opened costs what the next ones do.
  static void PrepareReading();
  // The names and stored keys of the registered `kinds` whose steps a list may hold, looked up
  // here rather than by the first list that holds one: called on the thread that opens lists,
  // once the program's first window shows.
  static void PrepareKinds(const std::vector<unsigned>& kinds);
  // Why a file could not be read, from the system's error number.
  static ActionListReadFailure FailureOfSystemError(int error);
  // What Open makes of a file's text before it parses it, in the encoding the parser reads it
  // in (UTF-8 with or without a byte-order mark, UTF-16 and UCS-4 of either byte order):
  // kEmpty, kNotXml, or kNone for a text that may be XML.
  static ActionListReadFailure CheckText(std::string_view bytes);
  // ReadDocument's parse of the file's text, read already.
  static std::unique_ptr<Xml::Document> ParseDocument(const Xml::InStream& text, ActionListReadResult& failure);
  // The same from a document already read; the document's root is emptied. `leftOut`, when
  // given, gets what is not taken, and the stored values the steps do not show; `frame`, when
  // given, what the document holds around the steps (taken from the document). The nodes between
  // the steps go to the step they precede, also without `frame`; white space there is layout.
  static std::optional<WorkflowStepList> TakeSteps(Xml::Document& document, ActionListLeftOut* leftOut = nullptr,
                                                   ActionListFrame* frame = nullptr);

  // The editor window's save: commits the shown step, saves every step, and only when the file
  // was written makes it the window's file and clears the window's and the shown activity's
  // dirty flags. A failure shows the window's alert and changes nothing else; a file that is not
  // the one `expected` (when given) is left as it is, and the result says `changed` without an
  // alert: the window asks its question.
  static ActionListSaveResult SaveWorkflowSteps(ActionListHost& window, const VelSys::FileSpec& file,
                                                const VelSys::FileIdentity* expected = nullptr);
  // The editor window's load: replaces its steps by those of the file, makes the file its file,
  // clears its dirty flag and selects the first step. A file that cannot be loaded changes
  // nothing and shows nothing; the answer says whether the file was loaded, and `read` (when
  // given) why not, or, when it was, what the load left out (its steps stay empty).
  static bool LoadWorkflowSteps(ActionListHost& window, const VelSys::FileSpec& file,
                                ActionListReadResult* read = nullptr);
};

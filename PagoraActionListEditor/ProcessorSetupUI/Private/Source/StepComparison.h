#pragma once
// A step element as read against the element rebuilt in its place from its activity: what of
// the one the other does not hold the same.
//
// Each attribute of the step and of each parameter read must be in the rebuilt element with the
// same text (the step's "Version" and "Name", its empty or blank "UniqueID", which the step
// replaces, and a parameter's "Name" excepted; an empty attribute is the same as none, and
// "Public" counts as the program reads it: public or not);
// each child, text, comment and processing instruction read must be there; and each stored
// value must read back as the same value (numbers compared as numbers, lists item by item,
// nested parameters likewise). What the rebuilt element adds (parameters with their defaults,
// a name, the descriptions of a choice) changes nothing read. Children pair as the rebuild
// pairs them (StepCarryOver.h).
#include "VelSys/Uni16String.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace StepKernel {
class Activity;
class ActivityParameter;
} // namespace StepKernel
namespace Xml {
class Element;
class ProcessingInstruction;
}

// A parameter on the way down to a change: its key as stored, and its "Name" when it has one.
struct StepParameterName {
  std::string key;
  std::string name;
  bool operator==(const StepParameterName&) const = default;
};

struct StepChange {
  enum class Kind {
    kAttributeLost,    // `name`, whose text was `from`, would be gone
    kAttributeChanged, // `name` would change from `from` to `to`
    kValueChanged,     // the stored value `from` would read back as `to`
    kValueLost,        // the stored value `from` would be gone
    kParameterLost,    // the parameter (the last of `parameter`) would be gone; `name` its "Type", `from` its value
    kElementLost,      // a child element `name` would be gone
    kTextLost,         // the text `from` would be gone
    kCommentLost,      // the comment `from` would be gone
    kInstructionLost,  // the processing instruction `from` ("target data") would be gone
    kNewerVersion,     // the step's "Version" `from` is newer than this program writes, or no version number
  };

  std::vector<StepParameterName> parameter; // from the step down; empty for the step's own
  Kind kind = Kind::kElementLost;
  std::string name;
  std::string from;
  std::string to;
  bool operator==(const StepChange&) const = default;
};

using StepAttributeList = std::vector<std::pair<std::string, std::string>>;

// The "Version" the save writes on a step, and on a list's root.
inline constexpr std::string_view kStepVersionWritten = "2.0";
inline constexpr std::string_view kListVersionWritten = "1.0";
// Whether a "Version" is a version number: parts of ASCII digits between dots ("2", "10.0",
// "2.0.1"; not "", "3.0beta", "3.1 ", "+3", "3.").
bool IsVersionNumber(std::string_view version);
// Whether a "Version" is a version number above `written`, compared part by part as numbers
// ("1.1" and "2" above "1.0"; "1", "0.9" and "abc" not).
bool IsNewerVersion(std::string_view version, std::string_view written);
// The same against kStepVersionWritten, and against kListVersionWritten.
bool IsNewerStepVersion(std::string_view version);
bool IsNewerListVersion(std::string_view version);
// Whether a save writes kStepVersionWritten over a step's "Version" that says something else:
// a newer version number, or a text that is no version number (an empty one says nothing).
bool IsStepVersionNotKept(std::string_view version);
// The same of a list's root's "Version", over which a save writes kListVersionWritten.
bool IsListVersionNotKept(std::string_view version);
// The change of such a step: the save writes kStepVersionWritten over its "Version".
StepChange NewerStepVersion(std::string_view version);
// The text a save writes as the "Key" of a step read with `key`: the key's own text form
// ("0x43724c61" is written "CrLa").
std::string SavedKeyText(std::string_view key);
// What any rebuild of the step does to its own attributes, named alike by the check on opening
// and by the comparison with the rebuilt element: a "Version" the save does not keep
// (IsStepVersionNotKept), a "Key" the save writes in another form (SavedKeyText), then an empty
// "Label", which the rebuild drops.
std::vector<StepChange> StepOwnChanges(const Xml::Element& step);

// The changes from `read` to `rebuilt`, in the order of what was read (a step of a newer
// "Version" than this program writes first). `saved` are the attributes a save sets on the step
// in place of the rebuilt element's own ("Key"). The checkpoint, when given, is called every few
// thousand nodes and may throw to abandon the comparison.
std::vector<StepChange> CompareRebuiltStep(const Xml::Element& read, const Xml::Element& rebuilt,
                                           const StepAttributeList& saved = {},
                                           const std::function<void()>* checkpoint = nullptr);

// The same text, or both numbers of the same value ("1.0" and "1", "0.10" and "0.1").
bool IsSameStoredValue(std::string_view one, std::string_view other);

// Whether a change is of what the step shows: a stored value it does not read back as stored,
// or a nested parameter (a list's item) it does not keep.
bool IsValueChange(const StepChange& change);

// "target data", as a change names a processing instruction.
std::string InstructionText(const Xml::ProcessingInstruction& instruction);

// In the words of the conversion's summary: "parameter OnAllObjects (OnAO): value 12abc would
// become 1", "comment " note " would be lost".
Uni16String DescribeStepChange(const StepChange& change);
// "OnAllObjects (OnAO)", "FolderMapping (Pmap) / 2 / ClientFolderName (Pcli)".
Uni16String DescribeParameter(const std::vector<StepParameterName>& parameter);
// A stored text as the words show it: runs of white space as one blank, a long text cut short,
// an empty one as such, the password of a URL masked.
Uni16String DescribeStoredText(std::string_view text);
// The same in quotes when it begins or ends with a blank, which the bare words would hide.
Uni16String DescribeValueText(std::string_view text);

// The value changes (IsValueChange) found by writing the given parameters of an instance that
// read the step element, as the kind writes them, and comparing the step with what they write.
// Given every parameter that reads a stored value, of a kind that declares each key once, it is
// what StoredValueCheck says of the step.
std::vector<StepChange> CompareStoredValues(const StepKernel::Activity& instance, const Xml::Element& element,
                                            std::vector<const StepKernel::ActivityParameter*> parameters);

// The stored values of steps that their kinds do not read back as stored (and show otherwise),
// for a whole list at a time: one instance of each kind reads the steps of that kind in turn.
class StoredValueCheck {
public:
  StoredValueCheck();
  ~StoredValueCheck();
  StoredValueCheck(const StoredValueCheck&) = delete;
  StoredValueCheck& operator=(const StoredValueCheck&) = delete;

  // The value changes (IsValueChange) that an edit of the step would make beside the edit:
  // what the step element of the prototype's kind holds, against what its parameter pane shows.
  // Each element given stays as it is while the check lives: the check may look at it again when
  // a later step of its kind comes.
  std::vector<StepChange> Check(const StepKernel::Activity& prototype, const Xml::Element& element);
  // Takes apart what every check of the kind takes from its prototype (its keys, sorted) and
  // what a new instance of it holds, before the first check needs them.
  static void PrepareKind(const StepKernel::Activity& prototype);
  // What the kind said of the values of the step checked last that it holds as stored but cannot
  // make sense of (StepKernel::Activity::SayStoredValuesNotRead), in order, each text once.
  const std::vector<std::string>& Told() const { return mTold; }

private:
  struct StoredParameter {
    uint32_t key;
    uint32_t index; // of the key among the kind's keys
    const Xml::Element* element;
    uint64_t content; // and which of its key it is; once hashed
  };
  struct Kind {
    std::unique_ptr<StepKernel::Activity> instance;               // made when a step needs reading
    std::vector<uint32_t> keys;                                   // of its parameters, sorted
    std::vector<uint32_t> counts;                                 // of each key in the step at hand
    std::vector<const StepKernel::ActivityParameter*> parameters; // the instance's, sorted, once a step is written
    bool used = false;         // the instance read a step since it was made
    const Xml::Element* defaults = nullptr; // what a new instance holds, as it writes it
    bool declaresKeys = false; // the instance declares the keys
    bool uniqueKeys = false;   // no two of the instance's parameters read one key
    std::unordered_set<uint64_t> read; // stored parameters that read as stored, by content and place
    std::unordered_set<uint64_t> readSteps; // the same of a whole step's stored parameters
    // The first step read while nothing was known, not yet hashed: the step, its stored
    // parameters (none once hashed), the keys of its changes, and whether it had none.
    const Xml::Element* firstStep = nullptr;
    std::vector<StoredParameter> firstStored;
    std::vector<uint32_t> firstChanged;
    bool firstClean = false;
  };
  static constexpr std::size_t kRemembered = 1 << 16; // a bound a kind's steps rarely reach

  // The hash of each stored parameter into its entry, and of them all in order.
  uint64_t Hash(Kind& kind, std::vector<StoredParameter>& stored);
  // What a step read showed: the parameters of keys no change is of, and the step when `clean`.
  static void Remember(Kind& kind, const std::vector<StoredParameter>& stored, uint64_t whole,
                       const std::vector<uint32_t>& changed, bool clean);
  static bool IsSameStored(const std::vector<StoredParameter>& one, const std::vector<StoredParameter>& other);

  std::unordered_map<unsigned, Kind> mKinds;
  std::vector<StoredParameter> mStored; // of the step at hand, used again
  std::vector<const Xml::Element*> mCandidates; // the same as elements
  std::vector<std::size_t> mCounted;
  std::vector<std::string> mTold;
};

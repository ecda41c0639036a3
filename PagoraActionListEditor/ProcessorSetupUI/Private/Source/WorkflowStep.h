#pragma once
// One step of an action list in the editor: the activity kind it runs, its "pws.activity"
// element (the step's state between edits), its unique identifier and label, its public
// parameters, and while it is shown in the parameter area an activity instance of its own
// that the parameter pane edits.
//
// The step is the string model of its row in the step list: its string is the action name,
// and it broadcasts 'modc' when its label or its public parameters change.
#include "ProcessorSetupUI/Private/Source/StepValues.h"
#include "VelSys/Uni16String.h"
#include "VelUI/Models/VelUIStringModel.h"
#include "VelXml/Object.h"

#include <boost/signals2/connection.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace StepCarryOver {
class Loans;
class Shares;
} // namespace StepCarryOver
namespace StepKernel {
class Activity;
}
namespace Xml {
class Element;
}

class WorkflowStep : public VelUI::VelUIPersistentStringModel {
public:
  // `prototype` is the registered prototype of the kind and must not be null. `element` is a
  // step element read from a file (the step owns it from now on), or null for a new step,
  // which gets an element of the prototype's defaults. `newStep` is handed to the
  // prototype's defaults: on for a step added from the library, off for one made from
  // stored values.
  WorkflowStep(StepKernel::Activity* prototype, Xml::Element* element, bool newStep);
  WorkflowStep(StepKernel::Activity* prototype, std::unique_ptr<Xml::Element> element, bool newStep);
  // The same with the kind's description already looked up (a list of many steps asks once per
  // kind). `resetPrototype` off: a step made just before of the same kind, with the same
  // `newStep`, reset the prototype to the defaults and nothing has changed it since.
  WorkflowStep(StepKernel::Activity* prototype, std::unique_ptr<Xml::Element> element, bool newStep,
               const Uni16String& description, bool resetPrototype = true);
  // A copy with a clone of the other's element and the same unique identifier, not editing.
  // The other's leading nodes are not copied: they stay with the step they stood before.
  WorkflowStep(const WorkflowStep& other);
  // The same with the other's element and leading nodes themselves, taken from it (the other
  // keeps none): a cut step goes onto the clipboard without a copy.
  enum TakeElement { kTakeElement };
  WorkflowStep(WorkflowStep& other, TakeElement);
  WorkflowStep& operator=(const WorkflowStep&) = delete;
  ~WorkflowStep() override;

  // Replaces the element (the old one is deleted). Takes the element's "UniqueID", or gives
  // it a new one when it has none or a blank one, and rebuilds the public parameters.
  void SetXml(Xml::Element* element);
  void SetXml(std::unique_ptr<Xml::Element> element);
  const Xml::Element* GetXml() const { return mElement.get(); }
  Xml::Element* GetXml() { return mElement.get(); }
  // Rebuilds the element from the activity (the editing instance when there is one, else the
  // prototype), keeping the unique identifier and a non-empty label, and carrying over what
  // the activity does not write of the old element (StepCarryOver.h); each list item the
  // editing instance read keeps what its own item carried. The checkpoint, when
  // given, is called every few thousand nodes of the carry-over and of taking the old element
  // down, and may throw to abandon the rebuild: the step then keeps its element as it was, or
  // the rebuilt one once the old one is being taken down.
  void SaveXml(const std::function<void()>* checkpoint = nullptr);
  // The same, handing the element it replaced over instead of taking it down (null when there
  // was none): a caller that compares the rebuilt element with the one read needs no copy.
  // With `loans`, the comments and processing instructions carried over are moved out of the
  // element handed over into the rebuilt one (StepCarryOver::Loans), for the caller to return.
  // With `shares` as well, while ListProperty::WrittenOnce is on: each list item written an item
  // at a time that is equal to the item it was read as and takes nothing over from it is that
  // item read itself, shared with the element handed over (StepCarryOver::Shares), which the
  // caller returns before the rebuilt element goes.
  std::unique_ptr<Xml::Element> ReplaceXml(const std::function<void()>* checkpoint = nullptr,
                                           StepCarryOver::Loans* loans = nullptr,
                                           StepCarryOver::Shares* shares = nullptr);
  // The same without an editing instance and without the parameters, for an element read that
  // holds no children: a conversion writes after its start tag the parameters that every such
  // step of its kind is rebuilt with (the activity reads them from nothing the step holds).
  std::unique_ptr<Xml::Element> ReplaceXmlWithoutParameters();
  // The "Preference" children whose "Public" is exactly "True" are read again from the element
  // when next asked for (a list of many steps is loaded without walking every parameter); with
  // `notify` broadcasts.
  void UpdatePublicParameters(bool notify);

  // The editing instance when there is one, else the prototype.
  StepKernel::Activity* GetActivity() const;
  StepKernel::Activity* GetPrototype() const { return mPrototype; }

  // Makes an editing instance of the step's kind holding the element's values; leaves the
  // step not editing when the kind has no creator. The values read are the step's baseline
  // (below).
  void StartEditing();
  // Makes the editing instance as StartEditing does, without taking its values as a baseline:
  // for a rebuild of the element that asks nothing of a change (a conversion). IsChanged, the
  // value checks and commits are not for such an editing.
  void StartRebuilding();
  // Deletes the editing instance; nothing is written back (callers call CommitValues first).
  void StopEditing();
  // Ends editing like StopEditing but hands the instance over instead of deleting it, cut off
  // from this step: a parameter pane that works on it may outlive the step.
  std::unique_ptr<StepKernel::Activity> TakeEditingInstance();
  bool IsEditing() const { return mEditingInstance != nullptr; }
  // Runs after every change of the editing instance's public parameters.
  void PublicParameterListChanged();

  Uni16String GetLabel() const;
  // Stores the label in the element (also when empty); broadcasts in any case.
  void SetLabel(const Uni16String& label);

  // Removes one parameter element from the public parameters and clears its key's public
  // state in the activity. The element itself is not touched.
  void DeletePublicParameter(Xml::Element* parameter);
  // While editing, what the editing instance holds public; otherwise the element's count.
  std::size_t GetPublicParameterCount() const;
  const std::vector<Xml::Element*>& GetPublicParameters() const;

  // Whether the step's values differ from those it was read or last saved with, as the last
  // CheckValues or CommitValues found them. The values are what the editing instance writes of
  // its parameters, whatever changed them (a linked or unlinked control, a dialog, a model).
  bool IsChanged() const { return mChanged; }
  // While editing: what the editing instance writes now becomes the values the element holds
  // and, when this showing took the values read, the values read too. The editor calls it once
  // the pane has built itself: what a pane adjusts as it builds is not an edit. Costs one
  // writing of the step's parameters.
  void TakeValueBaseline();
  // While editing: compares the values with those read or saved and answers IsChanged. Writes
  // and compares what could have changed since the last comparison (StepValues.h).
  bool CheckValues();
  // While editing: rebuilds the element (SaveXml) only when the values differ from those it
  // holds, so that a step shown and not edited keeps its element as read; then as CheckValues.
  bool CommitValues();
  // The list was saved or read: the values the element holds are those read, and the step is
  // not changed.
  void MarkSaved();

  // The comments, processing instructions and text that stood before the step's element in
  // its list file. They are written before it, move with it and go when it is deleted.
  const Xml::NodeList& GetLeadingNodes() const { return mLeadingNodes; }
  void SetLeadingNodes(Xml::NodeList nodes) { mLeadingNodes = std::move(nodes); }
  Xml::NodeList TakeLeadingNodes() { return std::exchange(mLeadingNodes, {}); }

  const std::string& GetUniqueID() const { return mUniqueID; }
  // A new random identifier, written into the element when there is one.
  void ResetUniqueID();

private:
  // ReplaceXml, with or without writing the parameters.
  std::unique_ptr<Xml::Element> Rebuild(const std::function<void()>* checkpoint, bool parameters,
                                        StepCarryOver::Loans* loans = nullptr, StepCarryOver::Shares* shares = nullptr);
  // The editing instance of the step's kind holding the element's values; false when the kind
  // has no creator.
  bool MakeEditingInstance();
  void ConnectEditingInstance();
  // The keys, sorted, whose public state the editing instance holds otherwise than it read it.
  std::vector<uint32_t> PublicChangedKeys() const;
  // Editing ends: the values read are kept only while they tell a change.
  void EndValueTracking();

  StepKernel::Activity* mPrototype;                      // not owned; shared by steps of its kind
  std::unique_ptr<StepKernel::Activity> mEditingInstance;
  boost::signals2::scoped_connection mPublicParametersConnection; // to the editing instance
  // The editing instance's public (key, sub-key) pairs as it read them: a rebuild keeps the
  // "Public" read of every parameter whose public state is still as read.
  std::vector<std::pair<uint32_t, int32_t>> mPublicAsRead;
  std::unique_ptr<Xml::Element> mElement;
  // While editing: the item of mElement that each list item identity of the editing instance
  // stands for (StepKernel/ListItemIdentity.h); made by StartEditing, renewed by every SaveXml,
  // emptied whenever the element is replaced otherwise or editing ends.
  std::unordered_map<uint64_t, const Xml::Element*> mListItems;
  Xml::NodeList mLeadingNodes;
  std::string mUniqueID;
  // Children of mElement; read from it when first asked for.
  mutable std::vector<Xml::Element*> mPublicParameters;
  mutable bool mPublicParametersRead = false;
  bool mChanged = false;
  // While editing, the values written, with the values the element holds and those read or
  // last saved as references; the values read or last saved are kept past editing while the
  // step is changed (a change made in one showing and taken back in another leaves it unchanged).
  std::unique_ptr<StepValues> mValues;
  std::optional<StepValues::Written> mValuesAsRead;
  bool mValuesReadThisShowing = false;
};

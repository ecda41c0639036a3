#pragma once
// The link of a widget to the activity parameter it edits: it names the activity, the
// parameter's four-character key and, for a part of a composite parameter, a sub-key. It
// carries no value; it serves dirty marking and the public-parameter menu only.
#include <cstdint>

namespace StepKernel {
class Activity;
}

namespace Halix {

struct ParameterLinkModel {
  StepKernel::Activity* mActivity = nullptr; // not owned
  uint32_t mKey = 0;
  int32_t mSubKey = 0; // 0: the whole parameter
};

// Second base of every linked widget. The widget owns `mLink` (made with new, may be null) and
// deletes it in its own destructor.
struct ParameterLinkMixin {
  explicit ParameterLinkMixin(ParameterLinkModel* link = nullptr) : mLink(link) {}
  ParameterLinkMixin(const ParameterLinkMixin&) = delete;
  ParameterLinkMixin& operator=(const ParameterLinkMixin&) = delete;

  ParameterLinkModel* mLink;
};

// With a link (and an activity in it), marks the linked activity dirty; otherwise nothing.
void MarkActivityDirty(const ParameterLinkModel* link);

} // namespace Halix

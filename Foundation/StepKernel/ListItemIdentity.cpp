#include "StepKernel/ListItemIdentity.h"

#include <atomic>

namespace StepKernel {

namespace {

thread_local ListItemRecorder* tRecorder = nullptr;
// Process-wide, so that an identity never stands for an item of another step.
std::atomic<uint64_t> sNextId{1};

} // namespace

ListItemRecorder::ListItemRecorder() : mOuter(tRecorder)
{
  tRecorder = this;
}

ListItemRecorder::~ListItemRecorder()
{
  tRecorder = mOuter;
}

uint64_t ListItemRecorder::NoteRead(const Xml::Element& item)
{
  if (!tRecorder)
    return 0;
  const uint64_t id = sNextId.fetch_add(1, std::memory_order_relaxed);
  tRecorder->mRead.emplace_back(id, &item);
  return id;
}

void ListItemRecorder::NoteWritten(const Xml::Element& item, uint64_t id)
{
  if (tRecorder && id != 0)
    tRecorder->mWritten.emplace_back(id, &item);
}

} // namespace StepKernel

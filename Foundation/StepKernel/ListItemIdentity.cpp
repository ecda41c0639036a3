#include "StepKernel/ListItemIdentity.h"

#include <algorithm>
#include <atomic>

namespace StepKernel {

namespace {

thread_local ListItemRecorder* tRecorder = nullptr;
// Process-wide, so that an identity never stands for an item of another step: each recorder
// takes a range of its own, more than any step's items.
constexpr uint64_t kIdsEach = uint64_t{1} << 32;
std::atomic<uint64_t> sNextId{1};

} // namespace

ListItemRecorder::ListItemRecorder() : mOuter(tRecorder), mFirstId(sNextId.fetch_add(kIdsEach, std::memory_order_relaxed))
{
  tRecorder = this;
}

std::vector<std::pair<uint64_t, const Xml::Element*>> ListItemRecorder::GetRead() const
{
  std::vector<std::pair<uint64_t, const Xml::Element*>> read;
  read.reserve(mRead.size());
  for (std::size_t i = 0; i < mRead.size(); ++i)
    read.emplace_back(mFirstId + i, mRead[i]);
  return read;
}

ListItemRecorder::~ListItemRecorder()
{
  tRecorder = mOuter;
}

uint64_t ListItemRecorder::NoteRead(const Xml::Element& item)
{
  if (!tRecorder || tRecorder->mRead.size() + 1 >= kIdsEach)
    return 0;
  tRecorder->mRead.push_back(&item);
  return tRecorder->mFirstId + tRecorder->mRead.size() - 1;
}

void ListItemRecorder::ExpectRead(std::size_t count)
{
  if (!tRecorder)
    return;
  std::vector<const Xml::Element*>& read = tRecorder->mRead;
  if (read.size() + count > read.capacity())
    read.reserve(std::max(read.size() + count, read.capacity() * 2));
}

void ListItemRecorder::NoteWritten(const Xml::Element& item, uint64_t id)
{
  if (tRecorder && id != 0)
    tRecorder->mWritten.emplace_back(id, &item);
}

} // namespace StepKernel

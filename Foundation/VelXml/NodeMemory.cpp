#include "VelXml/NodeMemory.h"
#include "VelXml/MemoryPoison.h"

#include <atomic>
#include <cstdint>
#include <new>

namespace Xml::Detail {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// A block counts its live nodes from this bias while it is still being cut, so that a node
// deleted meanwhile cannot bring the count to zero.
constexpr std::size_t kBias = std::size_t{1} << 62;

VEL_XML_THREAD_LOCAL NodeBlocks* tCurrent = nullptr;

// The batches open on the thread, and the nodes released in them not yet counted off their
// block.
struct PendingRelease {
  unsigned batches = 0;
  NodeBlock* block = nullptr;
  std::size_t count = 0;
};
VEL_XML_THREAD_LOCAL PendingRelease tPending;

} // namespace

struct NodeBlock {
  std::atomic<std::size_t> live{kBias};
};

namespace {

void FreeBlock(NodeBlock* block) noexcept
{
  VEL_UNPOISON(block, kBlockSize);
  block->~NodeBlock();
  ::operator delete(block);
}

// In front of every node: the block it was cut from, or null for the heap. Nodes hold nothing
// aligned beyond a pointer, so that a word in front of each is all they cost.
struct Header {
  NodeBlock* block;
};
constexpr std::size_t kNodeAlignment = alignof(Header);

constexpr std::size_t RoundUp(std::size_t size)
{
  return (size + kNodeAlignment - 1) & ~(kNodeAlignment - 1);
}

constexpr std::size_t kFirstNode = RoundUp(sizeof(std::atomic<std::size_t>));

} // namespace

NodeBlocks::NodeBlocks() : mPrevious(tCurrent)
{
  tCurrent = this;
}

NodeBlocks::~NodeBlocks()
{
  retire();
  tCurrent = mPrevious;
}

void* NodeBlocks::allocate(std::size_t size)
{
  const std::size_t needed = sizeof(Header) + RoundUp(size);
  if (needed > kBlockSize / 8)
    return nullptr;
  if (!mBlock || needed > static_cast<std::size_t>(mEnd - mNext)) {
    retire();
    char* memory = static_cast<char*>(::operator new(kBlockSize));
    mBlock = new (memory) NodeBlock;
    mNext = memory + kFirstNode;
    mEnd = memory + kBlockSize;
    VEL_POISON(mNext, mEnd - mNext);
  }
  VEL_UNPOISON(mNext, needed);
  auto* header = new (mNext) Header{mBlock};
  mNext += needed;
  ++mCut;
  return header + 1;
}

void NodeBlocks::retire() noexcept
{
  if (!mBlock)
    return;
  NodeBlock* block = mBlock;
  const std::size_t settle = kBias - mCut;
  mBlock = nullptr;
  mCut = 0;
  if (block->live.fetch_sub(settle, std::memory_order_acq_rel) == settle)
    FreeBlock(block);
}

void* allocateNode(std::size_t size)
{
  if (tCurrent) {
    if (void* node = tCurrent->allocate(size))
      return node;
  }
  auto* header = static_cast<Header*>(::operator new(sizeof(Header) + size));
  header->block = nullptr;
  return header + 1;
}

namespace {

void CountOff(NodeBlock* block, std::size_t count) noexcept
{
  if (block->live.fetch_sub(count, std::memory_order_acq_rel) == count)
    FreeBlock(block);
}

void SettlePending() noexcept
{
  PendingRelease& pending = tPending;
  if (!pending.block)
    return;
  NodeBlock* block = pending.block;
  const std::size_t count = pending.count;
  pending.block = nullptr;
  pending.count = 0;
  CountOff(block, count);
}

} // namespace

void releaseNode(void* node, [[maybe_unused]] std::size_t size) noexcept
{
  if (!node)
    return;
  Header* header = static_cast<Header*>(node) - 1;
  NodeBlock* block = header->block;
  if (!block) {
    ::operator delete(header);
    return;
  }
  VEL_POISON(header, sizeof(Header) + RoundUp(size));
  PendingRelease& pending = tPending;
  if (pending.batches == 0) {
    CountOff(block, 1);
    return;
  }
  if (pending.block == block) {
    ++pending.count;
    return;
  }
  SettlePending();
  pending.block = block;
  pending.count = 1;
}

ReleaseBatch::ReleaseBatch() noexcept
{
  ++tPending.batches;
}

ReleaseBatch::~ReleaseBatch()
{
  if (--tPending.batches == 0)
    SettlePending();
}

} // namespace Xml::Detail

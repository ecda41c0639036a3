#include "VelXml/NodeMemory.h"

#include <atomic>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VEL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VEL_POISON(address, size) ((void)(address), (void)(size))
#define VEL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Xml::Detail {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;
// A block counts its live nodes from this bias while it is still being cut, so that a node
// deleted meanwhile cannot bring the count to zero.
constexpr std::size_t kBias = std::size_t{1} << 62;

thread_local NodeBlocks* tCurrent = nullptr;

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

// In front of every node: the block it was cut from, or null for the heap.
struct alignas(std::max_align_t) Header {
  NodeBlock* block;
};

constexpr std::size_t RoundUp(std::size_t size)
{
  return (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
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
  if (block->live.fetch_sub(1, std::memory_order_acq_rel) == 1)
    FreeBlock(block);
}

} // namespace Xml::Detail

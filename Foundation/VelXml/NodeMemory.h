#pragma once
// The memory of the nodes of a tree being read, and of their child lists. A document of many
// thousand elements is cut from a few large blocks, in the order the nodes are read, instead of
// a heap allocation for every node; a block goes back to the heap when the last node cut from it
// is deleted, on whatever thread.
#include <cstddef>
#include <new>

// The library is linked, never loaded later: its thread-locals can sit in the initial block,
// reached without a call.
#define VEL_XML_THREAD_LOCAL thread_local __attribute__((tls_model("initial-exec")))

namespace Xml::Detail {

struct NodeBlock;

class NodeBlocks {
public:
  // Nodes made on this thread come from these blocks for as long as the object lives.
  NodeBlocks();
  ~NodeBlocks();
  NodeBlocks(const NodeBlocks&) = delete;
  NodeBlocks& operator=(const NodeBlocks&) = delete;

  void* allocate(std::size_t size);

private:
  void retire() noexcept;

  NodeBlock* mBlock = nullptr;
  char* mNext = nullptr;
  char* mEnd = nullptr;
  std::size_t mCut = 0; // nodes cut from the current block
  NodeBlocks* mPrevious;
};

// From the thread's blocks while there are some, else from the heap; either way the memory is
// given back by releaseNode with the same size.
void* allocateNode(std::size_t size);
void releaseNode(void* node, std::size_t size) noexcept;

// While one lives on a thread, the nodes that thread releases are counted off their blocks a run
// at a time (a tree's nodes lie in few blocks, in order) rather than one atomic step a node.
class ReleaseBatch {
public:
  ReleaseBatch() noexcept;
  ~ReleaseBatch();
  ReleaseBatch(const ReleaseBatch&) = delete;
  ReleaseBatch& operator=(const ReleaseBatch&) = delete;
};

// What a node holds besides itself (an element's attributes), cut from the same blocks.
template <class T>
struct NodeAllocator {
  using value_type = T;
  NodeAllocator() = default;
  template <class U>
  NodeAllocator(const NodeAllocator<U>&) noexcept {}
  static_assert(alignof(T) <= alignof(void*), "nodes are aligned as pointers");
  T* allocate(std::size_t count)
  {
    if (count > static_cast<std::size_t>(-1) / sizeof(T))
      throw std::bad_array_new_length();
    return static_cast<T*>(allocateNode(count * sizeof(T)));
  }
  void deallocate(T* items, std::size_t count) noexcept { releaseNode(items, count * sizeof(T)); }
  friend bool operator==(const NodeAllocator&, const NodeAllocator&) { return true; }
};

} // namespace Xml::Detail

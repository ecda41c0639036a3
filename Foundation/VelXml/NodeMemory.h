#pragma once
// The memory of the nodes of a tree being read, and of their child lists. A document of many
// thousand elements is cut from a few large blocks, in the order the nodes are read, instead of
// a heap allocation for every node; a block goes back to the heap when the last node cut from it
// is deleted, on whatever thread.
#include <cstddef>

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

} // namespace Xml::Detail

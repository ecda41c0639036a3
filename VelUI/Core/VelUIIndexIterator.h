#pragma once
// The stepping of the toolkit's index iterators (menu items, documents): an index that ++ and --
// move; the iterator itself says what the index reads.

namespace VelUI {

template <class Iterator>
class VelUIIndexIterator {
public:
  Iterator& operator++()
  {
    ++mIndex;
    return static_cast<Iterator&>(*this);
  }
  Iterator& operator--()
  {
    --mIndex;
    return static_cast<Iterator&>(*this);
  }
  int GetIndex() const { return mIndex; }

protected:
  explicit VelUIIndexIterator(int index) : mIndex(index) {}

  int mIndex;
};

} // namespace VelUI

#pragma once
// The row fetch a host supplies, over the library's own lists.
#include "ChromaDuoLib/DummyColorPairList.h"

template <class Base> struct HostList : Base {
  void GetSharedColorPair(unsigned long index, boost::shared_ptr<ChromaDuoLib::ColorPairs::ColorPairModel>& pair) override
  {
    pair = this->GetStoredColorPair(index);
  }
};

using TestList = HostList<ChromaDuoLib::ColorPairs::ColorPairList>;
using TestDummyList = HostList<ChromaDuoLib::ColorPairs::DummyColorPairList>;

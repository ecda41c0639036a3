#include "ProcessorSetupUI/Private/Source/ReadingMessages.h"

#include "VelSys/UrlMasking.h"

#include <algorithm>

namespace {
thread_local ReadingMessages* tInnermost = nullptr;
} // namespace

ReadingMessages::ReadingMessages() : mOuter(tInnermost) { tInnermost = this; }

ReadingMessages::~ReadingMessages() { tInnermost = mOuter; }

bool ReadingMessages::Keep(std::string_view text)
{
  ReadingMessages* innermost = tInnermost;
  if (!innermost)
    return false;
  std::string masked = VelSys::MaskUrlPassword(text);
  std::vector<std::string>& said = innermost->mSaid;
  if (std::find(said.begin(), said.end(), masked) == said.end())
    said.push_back(std::move(masked));
  return true;
}

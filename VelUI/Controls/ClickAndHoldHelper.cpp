#include "VelUI/Controls/ClickAndHoldHelper.h"
#include "VelUI/Core/VelUIPane.h"

namespace VelUI {

namespace {

ClickAndHoldHelper* sInstance = nullptr;
ClickAndHoldHelper::PlatformImpMaker sMaker = nullptr;

} // namespace

ClickAndHoldHelperImpBase::~ClickAndHoldHelperImpBase() = default;

void ClickAndHoldHelperImpBase::Execute() {}

std::unique_ptr<ClickAndHoldHelperImpBase> CreateClickAndHoldHelperPlatformImp(ClickAndHoldHelper& helper)
{
  return sMaker ? sMaker(helper) : std::make_unique<ClickAndHoldHelperImpBase>(helper);
}

ClickAndHoldHelper::ClickAndHoldHelper() : VelUIOneShotOnIdleTime(kTimeOut) {}

ClickAndHoldHelper::~ClickAndHoldHelper() = default;

ClickAndHoldHelper* ClickAndHoldHelper::Instance()
{
  if (!sInstance) {
    // Lives to the end of the process: panes may still ask it while static objects go.
    sInstance = new ClickAndHoldHelper();
    sInstance->mImp = CreateClickAndHoldHelperPlatformImp(*sInstance);
  }
  return sInstance;
}

ClickAndHoldHelper* ClickAndHoldHelper::ExistingInstance() { return sInstance; }

void ClickAndHoldHelper::SetPlatformImpMaker(PlatformImpMaker maker) { sMaker = maker; }

ClickAndHoldHelper::PlatformImpMaker ClickAndHoldHelper::GetPlatformImpMaker() { return sMaker; }

void ClickAndHoldHelper::MouseDownOnPane(VelUIPane* pane, const VelSys::TemplatePoint<int>& globalPoint)
{
  if (!pane)
    return;
  AbortClickAndHoldWait();
  mPoint = globalPoint;
  pane->GlobalToContentCoordinates(mPoint);
  mPane = pane;
  Start();
}

void ClickAndHoldHelper::AbortClickAndHoldWait()
{
  Abort();
  mPane = nullptr;
}

void ClickAndHoldHelper::ExecuteSelf()
{
  if (mImp)
    mImp->Execute();
  // The half ends with no held pane; make sure of it so that no stale pane stays held.
  mPane = nullptr;
}

} // namespace VelUI

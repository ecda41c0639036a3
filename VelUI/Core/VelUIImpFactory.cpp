/*
 * Keeps one registered factory for the process and gives the base answers for the halves a
 * platform may leave out. Instance hands back the registered factory or, when there is none, has
 * the installed maker build one and registers it. Constructor and destructor keep a shared count
 * of living factories, and the destructor also withdraws the registration. Registration, count and
 * maker are plain statics without a lock.
 */
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIApplicationModalLoop.h"
#include "VelUI/Core/VelUIClipboardImp.h"
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIDragSourceImp.h"
#include "VelUI/Core/VelUIDrawingImage.h"
#include "VelUI/Core/VelUIPlatform.h"
#include <stdexcept>

namespace VelUI {

VelUIImpFactory* VelUIImpFactory::mInstance = nullptr;
int VelUIImpFactory::sCount = 0;

namespace {
VelUIImpFactory::DefaultFactoryMaker sDefaultFactoryMaker = nullptr;
} // namespace

VelUIImpFactory::VelUIImpFactory() { ++sCount; }

VelUIImpFactory::~VelUIImpFactory()
{
  // A registration must never outlive its factory.
  if (--sCount == 0 || mInstance == this)
    mInstance = nullptr;
}

VelUIImpFactory* VelUIImpFactory::Instance()
{
  // An empty registration is refilled on each call, so after SetInstance(nullptr) the next call
  // builds a new default factory.
  if (!mInstance) {
    if (!sDefaultFactoryMaker)
      throw std::logic_error("no platform factory of halves is installed");
    // Kept for the rest of the process, as the registered instance.
    mInstance = sDefaultFactoryMaker().release();
  }
  return mInstance;
}

void VelUIImpFactory::SetInstance(VelUIImpFactory* factory) { mInstance = factory; }

void VelUIImpFactory::SetDefaultFactoryMaker(DefaultFactoryMaker maker) { sDefaultFactoryMaker = maker; }

VelUIImpFactory::DefaultFactoryMaker VelUIImpFactory::GetDefaultFactoryMaker() { return sDefaultFactoryMaker; }

std::unique_ptr<VelUIApplicationModalLoopImp> VelUIImpFactory::CreateApplicationModalLoopImp() { return nullptr; }
std::unique_ptr<VelUICursorImp> VelUIImpFactory::CreateCursorImp() { return std::make_unique<VelUICursorImpStandIn>(); }

std::unique_ptr<VelUIClipboardImp> VelUIImpFactory::CreateClipboardImp() { return nullptr; }
std::unique_ptr<VelUIClipboardImp> VelUIImpFactory::CreateFindPasteboardImp() { return nullptr; }
std::unique_ptr<VelUIDragSourceImp> VelUIImpFactory::CreateDragSourceImp(VelUIPane*) { return nullptr; }

std::unique_ptr<VelUIDrawingImageImpBase> VelUIImpFactory::CreateDrawingImageImp(VelUIDrawingImage& image)
{
  return std::make_unique<VelUIDrawingImagePixelImp>(image);
}

// The thread is recorded during construction, so this answer is right only if the factory is made
// on the main thread.
bool VelUIImpFactory::IsMainEventQueue() const { return std::this_thread::get_id() == mCreatorThread; }

bool VelUIImpFactory::ShowAssertWindow(const char* text, const char* detail, int line, const char* file, bool*)
{
  // The ignoreAlways flag is left untouched, so the caller's variable keeps the value it had.
  WriteAssertionToStandardOutput(text, detail, line, file);
  return true;
}

VelUIWindow* VelUIImpFactory::GetWindowHitBy(const VelSys::TemplatePoint<int>&) const { return nullptr; }

VelSys::TemplateRectangle<int> VelUIImpFactory::GetScreenBounds(int, bool) const { return {}; }

} // namespace VelUI

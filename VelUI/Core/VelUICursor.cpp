/*
 * Maps cursor identifiers to platform halves and makes one of them current. InitCursors fills the
 * manager's cache, first with the standard shapes and then with the images of a table, and records
 * which image got which identifier. GetCursorIDFromResource reads that record, while SetCursor and
 * RefreshCursor go from identifier to cached half. The current identifier, the next free one and
 * the shapes-made flag are file-level state shared by these calls without a lock.
 */
#include "VelUI/Core/VelUICursor.h"
#include "VelUI/Core/VelUIImpFactory.h"
#include "VelUI/Core/VelUIResourceManager.h"
#include <stdexcept>

namespace VelUI {

namespace {

unsigned int sCurrentCursor = 0;
unsigned int sNextCursorID = 18;
bool sStandardShapesMade = false;

std::map<const VelUIDrawingImage*, unsigned int>& ImageMap()
{
  static std::map<const VelUIDrawingImage*, unsigned int> images;
  return images;
}

const VelUIDrawingImage* ImageOf(const char* name, const char* prefix)
{
  if (!name)
    return nullptr;
  return VelUIResourceManager::Instance()->GetImage(name, prefix ? prefix : "");
}

void MakeStandardShapesOnFirstUse()
{
  if (sStandardShapesMade)
    return;
  try {
    // A throw leaves sStandardShapesMade false, so the next SetCursor tries again.
    VelUICursor::InitCursors(nullptr);
  } catch (const std::logic_error&) {
    // No platform factory at all: there are no cursors to show.
  }
}

} // namespace

VelUICursorImp::~VelUICursorImp() = default;

void VelUICursorImpStandIn::SetImage(const char* name, const char* prefix, const VelSys::TemplatePoint<int>& hotSpot)
{
  mImageName = name ? name : "";
  mImagePrefix = prefix ? prefix : "";
  mHotSpot = hotSpot;
}

std::unique_ptr<VelUICursorImp> CreateCursorImp() { return VelUIImpFactory::Instance()->CreateCursorImp(); }

VelUICursorManager* VelUICursorManager::Instance()
{
  static VelUICursorManager manager;
  return &manager;
}

void VelUICursorManager::CacheCursor(VelUICursorImp* cursor, unsigned int id)
{
  std::unique_ptr<VelUICursorImp> offered(cursor);
  if (offered && !mCursors.count(id))
    mCursors[id] = std::move(offered);
}

VelUICursorImp* VelUICursorManager::GetCursor(unsigned int id) const
{
  const auto found = mCursors.find(id);
  return found == mCursors.end() ? nullptr : found->second.get();
}

void VelUICursor::InitCursors(const VelUICursorTableInfo* table)
{
  VelUICursorManager* manager = VelUICursorManager::Instance();
  if (!sStandardShapesMade) {
    for (unsigned int shape = 1; shape <= 17; ++shape) {
      std::unique_ptr<VelUICursorImp> cursor = CreateCursorImp();
      // A shape the factory has no half for stays uncached, and SetCursor answers false for it;
      // the flag below is set all the same.
      if (!cursor)
        continue;
      cursor->SetShape(shape);
      manager->CacheCursor(cursor.release(), shape);
    }
    sStandardShapesMade = true;
  }
  if (!table)
    return;
  for (const VelUICursorTableInfo* entry = table; entry->name; ++entry) {
    const VelUIDrawingImage* image = ImageOf(entry->name, entry->prefix);
    // Keyed by the image found, not by name: a second entry for the same image keeps the first
    // identifier and hot spot.
    if (!image || ImageMap().count(image))
      continue;
    std::unique_ptr<VelUICursorImp> cursor = CreateCursorImp();
    if (!cursor)
      continue;
    // The point is built vertical first, the reverse of the order in the table entry.
    cursor->SetImage(entry->name, entry->prefix, VelSys::TemplatePoint<int>(entry->hotSpotV, entry->hotSpotH));
    ImageMap()[image] = sNextCursorID;
    manager->CacheCursor(cursor.release(), sNextCursorID);
    // Advances only for a cursor that was made, so skipped entries leave no gap: if the first
    // entry has no image, the second gets 18.
    ++sNextCursorID;
  }
}

unsigned int VelUICursor::GetCursorIDFromResource(const char* name, const char* prefix)
{
  const VelUIDrawingImage* image = ImageOf(name, prefix);
  if (!image)
    return 1;
  const auto found = ImageMap().find(image);
  return found == ImageMap().end() ? 1 : found->second;
}

bool VelUICursor::SetCursor(unsigned int id)
{
  if (id == 0)
    return false;
  MakeStandardShapesOnFirstUse();
  VelUICursorImp* cursor = VelUICursorManager::Instance()->GetCursor(id);
  if (!cursor)
    return false;
  sCurrentCursor = id;
  VelUICursorImp::SetCursor(*cursor);
  return true;
}

void VelUICursor::RefreshCursor()
{
  if (VelUICursorImp* cursor = VelUICursorManager::Instance()->GetCursor(sCurrentCursor))
    VelUICursorImp::SetCursor(*cursor);
}

unsigned int VelUICursor::GetCurrentCursorID() { return sCurrentCursor; }

} // namespace VelUI

/*
 * Edits the recorded item and menu lists by position, and throws std::out_of_range when the
 * position does not fit, before the list is touched.
 */
#include "VelUI/Testing/VelUIRecordingMenuImps.h"
#include <stdexcept>

namespace VelUI {

namespace {
template <class T>
void InsertAt(std::vector<T*>& list, int index, T* value)
{
  // An index equal to the size is allowed here and appends; RemoveAt refuses it, since no entry
  // sits there.
  if (index < 0 || index > static_cast<int>(list.size()))
    throw std::out_of_range("insertion outside the platform list");
  list.insert(list.begin() + index, value);
}

template <class T>
void RemoveAt(std::vector<T*>& list, int index)
{
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw std::out_of_range("removal outside the platform list");
  list.erase(list.begin() + index);
}
} // namespace

void VelUIRecordingMenuImp::InsertMenuItem(int index, VelUIMenuItem* item) { InsertAt(items, index, item); }
void VelUIRecordingMenuImp::RemoveMenuItem(int index) { RemoveAt(items, index); }

VelUIMenuItem* VelUIRecordingMenuImp::Popup(const VelSys::TemplatePoint<int>& point)
{
  popups.push_back(point);
  return popupAnswer;
}

void VelUIRecordingMenuBarImp::InsertMenu(int index, VelUIMenu* menu) { InsertAt(menus, index, menu); }
void VelUIRecordingMenuBarImp::RemoveMenu(int index) { RemoveAt(menus, index); }

} // namespace VelUI

/*
 * Splits the news of a closed modal window into a public call and a protected virtual hook.
 * Callers use the former, subclasses override the latter, and the default does nothing.
 */
#pragma once
// Whoever wants to hear that a modal window closed.

namespace VelUI {

class VelUIModalizerObject;

class VelUIModalizableObjectNotifier {
public:
  VelUIModalizableObjectNotifier() = default;
  VelUIModalizableObjectNotifier(const VelUIModalizableObjectNotifier&) = delete;
  VelUIModalizableObjectNotifier& operator=(const VelUIModalizableObjectNotifier&) = delete;
  virtual ~VelUIModalizableObjectNotifier();

  void OnModalizerClosed(VelUIModalizerObject* modal) { OnModalizerClosedSelf(modal); }

protected:
  virtual void OnModalizerClosedSelf(VelUIModalizerObject* modal);

  friend class VelUIModalizableObject;
};

} // namespace VelUI

#pragma once
// A layer of a document, as far as the editor's activities look at it: its name.
#include <string>

namespace VelDB {

class Layer {
public:
  Layer() = default;
  explicit Layer(std::string name);

  // UTF-8.
  const std::string& GetName() const { return mName; }
  void SetName(std::string name) { mName = std::move(name); }

private:
  std::string mName;
};

} // namespace VelDB

/*
 * Constructs a named layer by moving the string argument into it.
 */
#include "VelDB/Layer.h"

namespace VelDB {

Layer::Layer(std::string name) : mName(std::move(name)) {}

} // namespace VelDB

#include "VelDB/VelDB.h"

namespace VelDB {

int getppi()
{
  return kUnitsPerInch;
}

} // namespace VelDB

// A child of the conversion tests: opens a list, or converts a folder under a limit of its address
// space, in a process of its own, so that the limit and the memory measured are the work's alone.
//
//   ConversionUnderLimit open <list.pal>
//     Prints the kilobytes of address space that opening the list took.
//   ConversionUnderLimit convert <folder> <kilobytes>
//     Converts the folder with its address space limited to what it holds now and that many
//     kilobytes more; prints "converted", "left <reason>" or "current" for each list.
#include "Private/Tests/ProcessStatus.h"
#include "Activities/ProcessorActionLib.h"
#include "Activities/SelectFileActivity.h"
#include "Private/Source/ActionListConversion.h"
#include "ProcessorSetupUI/Private/Source/ActionListFile.h"
#include "ProcessorSetupUI/Private/Source/WorkflowStep.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>

int main(int argc, char** argv)
{
  if (argc < 3)
    return 2;
  ProcessorActionLibInitialize();
  SelectFileInitialise();
  const std::string mode = argv[1];
  if (mode == "open") {
    const long long before = StatusKilobytes("VmSize");
    ActionListReadResult read = ActionListFile::Read(VelSys::FileSpec::FromPath(argv[2]));
    if (!read.steps)
      return 3;
    std::printf("%lld\n", StatusKilobytes("VmPeak") - before);
    return 0;
  }
  if (mode == "convert" && argc == 4) {
    const long long limit = (StatusKilobytes("VmSize") + std::atoll(argv[3])) * 1024;
    const rlimit bound{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    if (setrlimit(RLIMIT_AS, &bound) != 0)
      return 4;
    ActionListConversion conversion(VelSys::FileSpec::FromPath(argv[2]));
    conversion.ConvertAll();
    for (std::size_t i = 0; i < conversion.GetConverted(); ++i)
      std::printf("converted\n");
    for (std::size_t i = 0; i < conversion.GetAlreadyCurrent(); ++i)
      std::printf("current\n");
    for (const ActionListLeftAlone& left : conversion.GetLeftAlone())
      std::printf("left %d %s\n", static_cast<int>(left.reason), left.detail.c_str());
    return 0;
  }
  return 2;
}

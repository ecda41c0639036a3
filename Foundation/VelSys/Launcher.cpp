/*
 * Turns each request into an argument vector, for xdg-open or a given executable, and passes it to
 * one shared start routine that hands it to the installed handler or else spawns a process.
 */
#include "VelSys/Launcher.h"

#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace VelSys {

namespace {

std::mutex gHandlerMutex;
Launcher::Handler gHandler;

// Starts the program without a shell, so no argument is ever interpreted, and reaps it.
bool Start(const std::vector<std::string>& arguments)
{
  {
    std::lock_guard lock(gHandlerMutex);
    // The handler runs with the mutex held, so it must not call back into Launcher: the mutex is
    // not recursive.
    if (gHandler)
      return gHandler(arguments);
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments)
    argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  // Waiting on a detached thread collects the exit status, so no zombie stays behind and the
  // caller is not held up.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

} // namespace

void Launcher::SetHandler(Handler handler)
{
  std::lock_guard lock(gHandlerMutex);
  gHandler = std::move(handler);
}

bool Launcher::OpenURL(const FileSpecURL& url)
{
  if (!url.IsValid() || url.GetProtocol().empty())
    return false;
  return Start({"xdg-open", url.GetURLString()});
}

bool Launcher::OpenFileWithApplication(const FileSpec& file, const FileSpec& application, bool)
{
  if (!file.IsValid())
    return false;
  if (application.IsFile())
    return Start({application.GetPath(), file.GetPath()});
  return Start({"xdg-open", file.GetPath()});
}

} // namespace VelSys

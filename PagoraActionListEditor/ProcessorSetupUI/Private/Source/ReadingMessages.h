#pragma once
// What is said while an action list is read and its window made: a kind's reader refusing a
// stored value ("invalid color"), the pane of the step shown at once that cannot show what the
// step holds. The program's handlers of diagnostic and user messages give each message said on
// a thread where one of these lives to the innermost one instead of an alert of its own: that
// alert would come once the loop turns, after the list's window, and take the keys typed for
// it. The opening says what was kept in its one alert, before the window shows.
#include <string>
#include <string_view>
#include <vector>

class ReadingMessages {
public:
  ReadingMessages();
  ~ReadingMessages();
  ReadingMessages(const ReadingMessages&) = delete;
  ReadingMessages& operator=(const ReadingMessages&) = delete;

  // Keeps `text` (UTF-8, a URL's password masked) in the innermost one living on this thread;
  // answers false, keeping nothing, when none lives. For the program's message handlers.
  static bool Keep(std::string_view text);

  // What was said while this one was the innermost, in order, each text once.
  const std::vector<std::string>& Said() const { return mSaid; }

private:
  ReadingMessages* mOuter;
  std::vector<std::string> mSaid;
};

/*
 * Replays sequences of events on a TWriteSchedule and compares its answers, then checks the delay
 * between retries. A change asks for the delay to start unless it is already running or a write is
 * already due. The end of the delay asks for a write, unless one is running; then the end of that
 * write asks for the next.
 */
#include "persistence/write_schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the schedule is told, in order, and what it answers each time: "start the delay" for a
// change, "write now" for the end of the delay or of a write.
enum TEvent { Change, DelayEnd, Started, Ended, WrittenAtOnce };

// Both lists must be equally long, one answer for each event. WriteStarted and WrittenNow give no
// answer to check, so the loop records false for them to keep the places aligned.
struct TCase {
  const char* name;
  std::vector<TEvent> events;
  std::vector<bool> answers;
};

TEST(WriteScheduleTest, WritesOnceAChangeHasWaitedTheDelayAndNeverTwoAtOnce) {
  const TCase cases[] = {
      {"a change starts the delay, whose end starts the write",
       {Change, DelayEnd, Started, Ended},
       {true, true, false, false}},
      {"more changes while the delay runs do not start it again",
       {Change, Change, Change, DelayEnd},
       {true, false, false, true}},
      {"a change during a write starts the delay again",
       {Change, DelayEnd, Started, Change, Ended, DelayEnd},
       {true, true, false, true, false, true}},
      {"a delay that ends during a write has the next one start when it ends",
       {Change, DelayEnd, Started, Change, DelayEnd, Change, Ended},
       {true, true, false, true, false, false, true}},
      {"after the write that was due, nothing more is",
       {Change, DelayEnd, Started, Change, DelayEnd, Ended, Started, Ended, Change},
       {true, true, false, true, false, true, false, false, true}},
      {"a failed write waits for the next change",
       {Change, DelayEnd, Started, Ended, Change},
       {true, true, false, false, true}},
      {"a write at a close takes in everything so far",
       {Change, WrittenAtOnce, Change},
       {true, false, true}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new schedule for each case, since its answers depend on the events before.
    TWriteSchedule schedule;
    std::vector<bool> answers;
    for (TEvent event : c.events) {
      switch (event) {
        case Change:
          answers.push_back(schedule.Changed());
          break;
        case DelayEnd:
          answers.push_back(schedule.DelayEnded());
          break;
        case Started:
          schedule.WriteStarted();
          answers.push_back(false);
          break;
        case Ended:
          answers.push_back(schedule.WriteEnded());
          break;
        case WrittenAtOnce:
          schedule.WrittenNow();
          answers.push_back(false);
          break;
      }
    }
    EXPECT_EQ(answers, c.answers);
  }
}

TEST(WriteScheduleTest, AWriteThatKeepsFailingIsTriedAgainLessAndLessOftenUpToOnceAMinute) {
  using std::chrono::milliseconds;
  // The delay starts at 2000 ms and doubles with each further failure: the fifth gives 2000 * 16 =
  // 32000, and the sixth would give 64000 but is held at 60000. A million failures must give the
  // same limit, so the doubling may not run on until it overflows.
  const struct {
    int failures;
    milliseconds delay;
  } cases[] = {
      {1, milliseconds(2000)},  {2, milliseconds(4000)},  {3, milliseconds(8000)},
      {5, milliseconds(32000)}, {6, milliseconds(60000)}, {1000000, milliseconds(60000)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TWriteSchedule::RetryDelay(c.failures), c.delay) << c.failures << " failures";
}

}  // namespace

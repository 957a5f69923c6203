/*
 * Checks the update rules of base::Task trees through Recorder, which writes each start, update,
 * finish and deletion to one shared log. Each scenario function builds a tree, runs Update passes
 * with markers between them and returns the log. The table pairs that log with the one the rules
 * require. The traces show that a new child first runs in the next pass, that children update
 * before their parent, and that a finish reaches the children before the task itself.
 */
#include "Core/App/Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Writes "name;" for each update, "+name" when started, "!name" when finished
// and "~name" when deleted, so one string shows a whole pass.
class Recorder : public base::Task {
 public:
  struct Flags {
    bool autoDelete = false;
    bool autoFinish = false;
    bool keepsParentAlive = true;
  };

  // The Task arguments are auto-delete, auto-finish and keeps-parent-alive, followed by true.
  Recorder(std::string name, std::string& log, Flags flags)
      : base::Task(flags.autoDelete, flags.autoFinish, flags.keepsParentAlive, true),
        name_(std::move(name)),
        log_(log) {}
  ~Recorder() override { log_ += "~" + name_; }

  std::function<QLResultEnum()> onUpdate;
  // When this is false, OnFinish logs but skips the base, so the task is not marked finished until
  // EndNow.
  bool finishesItself = true;

  QLResultEnum OnStart() override {
    log_ += "+" + name_;
    return QL_OK;
  }
  QLResultEnum OnUpdate(float) override {
    log_ += name_ + ";";
    return onUpdate ? onUpdate() : QL_OK;
  }
  void OnFinish() override {
    log_ += "!" + name_;
    if (finishesItself) base::Task::OnFinish();
  }
  // SetFinished marks the task finished without calling OnFinish, so no ! is logged.
  void EndNow() { SetFinished(); }

 private:
  std::string name_;
  std::string& log_;
};

// The tasks of a scenario outlive its return statement and still write to the
// log as they are destroyed, so a scenario returns a copy.
std::string Snapshot(const std::string& log) { return log; }

struct Scenario {
  const char* name;
  const char* what;
  std::function<std::string()> run;
  const char* expected;
};

void PrintTo(const Scenario& row, std::ostream* out) { *out << row.name; }

class TaskScenarioTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(TaskScenarioTest, Passes) { EXPECT_EQ(GetParam().run(), GetParam().expected) << GetParam().what; }

std::string AutoFinishedChildIsRemovedAndDeletedInItsFirstPass() {
  std::string log;
  Recorder root("R", log, {});
  // In pass one, R starts and updates while c waits. In pass two, c starts, updates, finishes and
  // is deleted before R updates.
  root.AddChild(new Recorder("c", log, {.autoDelete = true, .autoFinish = true}));
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  log += "|";
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  log += root.IsChildless() ? "|empty" : "|kept";
  return Snapshot(log);
}

std::string AChildAddedDuringAPassRunsNextPassAfterTheOthers() {
  std::string log;
  Recorder root("R", log, {});
  Recorder a("a", log, {});
  Recorder b("b", log, {});
  root.AddChild(&a);
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  // From the second pass on, a adds b once while a is updating.
  a.onUpdate = [&] {
    root.AddChild(&b);
    a.onUpdate = nullptr;
    return QL_OK;
  };
  log += "|";
  // b does not run in the pass that adds it; in the next pass it follows a and comes before R.
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  log += "|";
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  return Snapshot(log);
}

std::string AFailingChildStopsThePassOfItsParent() {
  std::string log;
  Recorder root("R", log, {});
  Recorder x("x", log, {});
  Recorder y("y", log, {});
  Recorder late("late", log, {});
  Recorder done("done", log, {});
  root.AddChild(&x);
  root.AddChild(&y);
  root.AddChild(&done);
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  done.EndNow();
  // In pass two, x starts, returns 7 and the pass ends, so y, done, late and R are not reached. In
  // pass three y runs, done is dropped without a trace because it finished before it ever started,
  // and late is still not run.
  x.onUpdate = [] { return static_cast<QLResultEnum>(7); };
  root.AddChild(&late);
  log += "|" + std::to_string(root.Update(0.1f)) + "|";
  x.onUpdate = nullptr;
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  return Snapshot(log);
}

std::string ARemovedTaskWithoutAutoDeleteIsNotDeleted() {
  std::string log;
  Recorder root("R", log, {});
  Recorder kept("k", log, {.autoFinish = true});
  root.AddChild(&kept);
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  EXPECT_EQ(root.Update(0.1f), QL_OK);
  // k finishes after its first update and is unlinked, but no ~k appears because the test still
  // owns it.
  log += root.IsChildless() ? "|unlinked" : "|linked";
  return Snapshot(log);
}

std::string AFinishedTaskIsUpdatedUntilItsLastChildIsGone() {
  std::string log;
  Recorder parent("P", log, {});
  Recorder slow("s", log, {});
  slow.finishesItself = false;
  parent.AddChild(&slow);
  EXPECT_EQ(parent.Update(0.1f), QL_OK);
  // Finish logs !s before !P, but s skips the base finish, so P keeps updating. The next pass
  // starts and updates s. After EndNow, s is dropped and P updates once more, and the last pass
  // logs nothing.
  parent.Finish();
  log += "|";
  EXPECT_EQ(parent.Update(0.1f), QL_OK);
  slow.EndNow();
  log += "|";
  EXPECT_EQ(parent.Update(0.1f), QL_OK);
  log += "|";
  EXPECT_EQ(parent.Update(0.1f), QL_OK);
  return Snapshot(log);
}

std::string OnlyAChildThatKeepsItsParentAliveStopsAutoFinish() {
  std::string log;
  Recorder keeper("K", log, {.autoFinish = true});
  Recorder keeping("k", log, {});
  keeper.AddChild(&keeping);
  EXPECT_EQ(keeper.Update(0.1f), QL_OK);  // the child is only pending: nothing finishes yet
  EXPECT_EQ(keeper.Update(0.1f), QL_OK);
  // K writes no ! because its child keeps it alive. L's child does not, so L finishes, and that
  // also finishes f, which never started.
  Recorder loose("L", log, {.autoFinish = true});
  Recorder free("f", log, {.keepsParentAlive = false});
  loose.AddChild(&free);
  EXPECT_EQ(loose.Update(0.1f), QL_OK);
  EXPECT_EQ(loose.Update(0.1f), QL_OK);
  return Snapshot(log);
}

std::string FinishingTwiceFinishesTwice() {
  std::string log;
  Recorder parent("P", log, {});
  Recorder child("c", log, {});
  parent.AddChild(&child);
  EXPECT_EQ(parent.Update(0.1f), QL_OK);
  parent.Finish();
  // The log shows !c!P twice: Finish runs again on a task that has already finished.
  parent.Finish();
  return Snapshot(log);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, TaskScenarioTest,
    ::testing::Values(
        Scenario{"AutoFinish",
                 "an auto-finish task finishes right after its first update and is deleted in the same pass",
                 AutoFinishedChildIsRemovedAndDeletedInItsFirstPass, "+RR;|+cc;!c~cR;|empty"},
        Scenario{"AddedDuringAPass",
                 "a child added while the tree updates runs first in the next pass, after the others",
                 AChildAddedDuringAPassRunsNextPassAfterTheOthers, "+RR;|+aa;R;|a;+bb;R;"},
        Scenario{"FailingChild", "a non-zero child result skips later siblings, the merge, the removal and the parent",
                 AFailingChildStopsThePassOfItsParent, "+RR;+xx;|7|x;+yy;R;"},
        Scenario{"NoAutoDelete", "a finished task without auto-delete is unlinked but not deleted",
                 ARemovedTaskWithoutAutoDeleteIsNotDeleted, "+RR;+kk;!kR;|unlinked"},
        Scenario{"FinishedWithChildren", "a finished parent keeps updating while a child remains",
                 AFinishedTaskIsUpdatedUntilItsLastChildIsGone, "+PP;!s!P|+ss;P;|P;|"},
        Scenario{"KeepsParentAlive", "auto-finish waits only for children that keep their parent alive",
                 OnlyAChildThatKeepsItsParentAliveStopsAutoFinish, "+KK;+kk;K;+LL;!f!LL;"},
        Scenario{"FinishTwice", "a second Finish finishes the children and the task again", FinishingTwiceFinishesTwice,
                 "+PP;!c!P!c!P"}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace

/*
 * Walks index entries depth first without recursion, keeping the entry and person of each open
 * level in two small arrays. Next lets More carry out the move left pending by the previous step,
 * either down into the child yielded last or on to the next entry, then reads the entry there. An
 * entry of another person ends the current group and sends the walk up a level. Start has to come
 * first, because a new walk counts as done.
 */
#include "store/descendant_walk.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

namespace kithly {

// Beyond the index file every entry would read as zeros: nothing to look at.
void DescendantWalk::Start(const FamilyView& family, int rootId, int firstEntry) {
  StartAt(family.ChildIndexEnd(), rootId, firstEntry);
}

void DescendantWalk::Start(FamilyReader& family, int rootId, int firstEntry) {
  StartAt(family.ChildIndexEnd(), rootId, firstEntry);
}

void DescendantWalk::StartAt(int end, int rootId, int firstEntry) {
  end_ = end;
  level_ = FirstLevel;
  e_ = firstEntry;
  current_ = rootId;
  reads_ = 0;
  lastEntry_ = 0;
  openId_ = openFirst_ = 0;
  done_ = false;
  yielded_ = false;
}

void DescendantWalk::RepeatLast() {
  if (lastEntry_ == 0) return;
  // Since that entry was yielded the walk has at most opened it or left
  // levels, so the levels above it are as they were.
  e_ = lastEntry_;
  level_ = lastLevel_;
  current_ = lastPerson_;
  reads_ = 0;
  openId_ = openFirst_ = 0;
  done_ = false;
  yielded_ = false;
}

bool DescendantWalk::Ascend() {
  if (level_ <= FirstLevel) return false;
  --level_;
  // Resumes just past the child that was opened: after a descent at entry 12, the level above goes
  // on at 13.
  e_ = descentEntry_[level_] + 1;
  current_ = descentPerson_[level_];
  return true;
}

bool DescendantWalk::More() {
  if (done_) return false;
  if (yielded_) {
    yielded_ = false;
    if (openId_ != 0) {
      descentEntry_[level_] = e_;
      descentPerson_[level_] = current_;
      ++level_;
      current_ = openId_;
      e_ = openFirst_;
      openId_ = openFirst_ = 0;
    } else {
      ++e_;
    }
  }
  // Climbing can land past the end again: with end_ 20 and a descent from entry 20, Ascend gives
  // 21, so the loop climbs once more.
  while (e_ < 1 || e_ > end_) {
    if (!Ascend()) {
      done_ = true;
      return false;
    }
  }
  return true;
}

bool DescendantWalk::Next(const FamilyView& family, WalkStep& step) { return NextFrom(family, step); }

bool DescendantWalk::Next(FamilyReader& family, WalkStep& step) { return NextFrom(family, step); }

template <class Family>
bool DescendantWalk::NextFrom(Family& family, WalkStep& step) {
  while (More()) {
    // Entries passed over or found to belong to another person count too; at the limit the walk
    // ends as if complete.
    if (reads_ >= MaxReadsPerRun) break;
    ++reads_;
    family.ReadChildEntry(e_, step.entry);
    if (step.entry.PId1 != current_) {
      if (Ascend()) continue;
      break;
    }
    const bool named = namedKind_ == 0 || step.entry.FileKind == namedKind_;
    // With openId_ still 0, the yielded_ mark makes More step to the next entry.
    if (namesOnly_ && !named) {
      // Passed over as if yielded, without becoming the step yielded last.
      yielded_ = true;
      continue;
    }
    step.position = e_;
    step.level = level_;
    if (named) {
      const int id = step.IsChild() ? step.entry.RecordNumber : step.entry.PId2;
      if constexpr (std::is_same_v<Family, FamilyReader>) {
        if (namesOnly_) {
          family.ReadNames(id, step.named);
        } else {
          family.ReadNamedPerson(id, step.named);
        }
      } else {
        family.ReadNamedPerson(id, step.named);
      }
    } else {
      step.named.id = 0;
      step.named.read = false;
    }
    yielded_ = true;
    lastEntry_ = e_;
    lastLevel_ = level_;
    lastPerson_ = current_;
    const PersonRecord& p = step.named.person;
    // The child is only noted here and opened by the next More, so a caller can stop or repeat
    // this step first. A child on level 4 is never noted, which keeps level_ within the descent
    // arrays.
    if (step.IsChild() && step.named.read && !namesOnly_ && p.FirstChild() > 0 && level_ < deepest_) {
      openId_ = step.named.id;
      openFirst_ = p.FirstChild();
    }
    return true;
  }
  done_ = true;
  return false;
}

}  // namespace kithly

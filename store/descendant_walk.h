#pragma once
// The walk over a person's children index entries that the family group
// screens and the printed family group sheets share: depth first, each
// child's own entries right after the child, down to a deepest level.
#include <algorithm>

#include "store/family_view.h"
#include "store/person_reader.h"

namespace kithly {

// One entry of the walk, with the person it names: the child of a child
// entry (RecordNumber), the spouse of any other entry (PId2).
struct WalkStep {
  int position = 0;  // the entry's place in the children index
  int level = 0;     // 2 for the root's own entries, 3 and 4 below them
  ChildIndexEntry entry;
  NamedPerson named;
  bool IsChild() const { return entry.FileKind == ChildIndexEntry::ChildKind; }
};

// Where the screens and sheets that show the walk indent a level's lines:
// column 12, 22 and 32 for levels 2, 3 and 4 (the root's line is level 1).
inline int LevelColumn(int level) { return 2 + 10 * (level - 1); }

// The walk's state is its own (plain ints), so a screen keeps its place in
// one walk while a printout walks the same family in another.
class DescendantWalk {
 public:
  // The root's own entries are on the first level. The deepest level shown
  // is 4 for the four-generation forms (children on level 4 are shown but
  // not opened), or the first for the root's own entries only.
  static constexpr int FirstLevel = 2;
  static constexpr int FourGenerations = 4;
  // At most this many index entries are read in one run of the walk (from
  // Start or RepeatLast). A sound family never comes near it (each entry is
  // met at most a few times, once per line of descent); it stops the
  // repeated opening of one large group that damaged links can ask for.
  static constexpr int MaxReadsPerRun = 1 << 20;

  // Every step's person is read, unless namedKind is a FileKind: then only
  // the entries of that kind have their person read, and the others are
  // yielded with `named` unread (id 0, read false, its records as they were
  // left), as a listing that prints only those entries wants; a child left
  // unread is not opened.
  //
  // With NamesOnly, the walk yields only the entries of namedKind (of every
  // kind for 0) and opens no child, and through a FamilyReader it reads only
  // the Id and names of each person (FamilyReader::ReadNames): for a listing
  // that prints no more of them.
  enum Reading { WholePersons, NamesOnly };
  explicit DescendantWalk(int deepestLevel = FourGenerations, int namedKind = 0, Reading reading = WholePersons)
      : deepest_(std::clamp(deepestLevel, FirstLevel, FourGenerations)),
        namedKind_(namedKind),
        namesOnly_(reading == NamesOnly) {}

  // Walks the entries of rootId from firstEntry, within the in-memory
  // counts: entries up to ChildIndexCount that lie within the index file, and
  // persons up to PersonCount. The steps are read from the family as the
  // walk goes (a screen that keeps its place across edits), or through the
  // family reader of a printout, which found the index's length once.
  void Start(const FamilyView& family, int rootId, int firstEntry);
  void Start(FamilyReader& family, int rootId, int firstEntry);
  // Goes back to the entry yielded last, which the next step yields again
  // with the levels above it as they were: a page that starts with the last
  // line of the page before.
  void RepeatLast();

  // Whether there is a position left to look at, without reading it: false
  // once the walk is complete. The entry there may still belong to another
  // person, and the next step then finds the walk complete.
  bool More();
  // The next entry that belongs to the person being walked, opening a child
  // yielded before it when the level allows; false when the walk is
  // complete.
  bool Next(const FamilyView& family, WalkStep& step);
  bool Next(FamilyReader& family, WalkStep& step);

 private:
  void StartAt(int end, int rootId, int firstEntry);
  template <class Family>
  bool NextFrom(Family& family, WalkStep& step);
  // Leaves the current level for the one above; false at the first level.
  bool Ascend();

  int deepest_;
  int namedKind_;
  bool namesOnly_;
  int end_ = 0;  // the last entry position that may be read
  int level_ = FirstLevel;
  int e_ = 0;
  int current_ = 0;
  int reads_ = 0;
  // Where the entry yielded last stood.
  int lastEntry_ = 0, lastLevel_ = FirstLevel, lastPerson_ = 0;
  bool done_ = true;
  // Entry e_ has been yielded; the walk moves on from it at the next look.
  bool yielded_ = false;
  // The child yielded last, to be opened before the walk goes on: its Id and
  // first entry (0 when nothing is to be opened).
  int openId_ = 0, openFirst_ = 0;
  // For each open level above the current one, the entry at which the walk
  // descended and whose entries were being walked.
  int descentEntry_[FourGenerations + 1] = {};
  int descentPerson_[FourGenerations + 1] = {};
};

}  // namespace kithly

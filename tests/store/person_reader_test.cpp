#include "store/person_reader.h"

#include <gtest/gtest.h>

#include <random>

#include "store/record_codec.h"
#include "tests/support/test_program.h"

namespace kithly {
namespace {

using test::TestProgram;

// Runs `round` on a family opened afresh for each of `rounds` rounds, with
// one random sequence over them all.
template <class Round>
void Rounds(unsigned seed, int rounds, Round round) {
  std::mt19937 rng(seed);
  for (int i = 0; i < rounds; ++i) {
    TestProgram t;
    t.OpenFamily();
    round(t.prog.store, rng);
  }
}

// The reader's chunks against one read per record, over families whose
// counts and links do not match their files: counts above and below the
// persons written, death record numbers past the deaths file or negative.
TEST(PersonReader, ReadsWhatOneReadPerRecordReads) {
  Rounds(7, 20, [](Store& s, std::mt19937& rng) {
    const int persons = std::uniform_int_distribution<int>(0, 3000)(rng);
    const int deaths = std::uniform_int_distribution<int>(0, 1500)(rng);
    for (int n = 1; n <= deaths; ++n) {
      DeathRecord d;
      d.PersonId = static_cast<int16_t>(n);
      d.DeathYear = static_cast<int16_t>(1800 + n % 200);
      d.DeathCity = Fit("C" + std::to_string(n), 10);
      WriteDeath(s, n, d);
    }
    for (int id = 1; id <= persons; ++id) {
      PersonRecord p;
      p.Id = static_cast<int16_t>(id);
      p.Surname = Fit("S" + std::to_string(id), 15);
      p.DeathRecordNumber = static_cast<int16_t>(std::uniform_int_distribution<int>(-2, deaths + 10)(rng));
      WritePerson(s, p);
    }
    s.Counts.PersonCount = static_cast<int16_t>(persons + std::uniform_int_distribution<int>(-5, 5)(rng));
    PersonReader reader(s);
    std::uniform_int_distribution<int> ids(-3, persons + 8);
    for (int i = 0; i < 2000; ++i) {
      const int id = ids(rng);
      NamedPerson want, got;
      ReadNamedPerson(s, id, want);
      reader.Read(id, got);
      ASSERT_EQ(got.id, want.id) << id;
      ASSERT_EQ(got.read, want.read) << id;
      ASSERT_EQ(Encode(got.person), Encode(want.person)) << id;
      ASSERT_EQ(Encode(got.death), Encode(want.death)) << id;
    }
  });
}

// The index reader's chunks against one read per entry, over positions
// within the index file and past its end.
TEST(PersonIndexReader, ReadsWhatOneReadPerEntryReads) {
  Rounds(11, 10, [](Store& s, std::mt19937& rng) {
    const int entries = std::uniform_int_distribution<int>(0, 3000)(rng);
    for (int n = 1; n <= entries; ++n) {
      PersonIndexEntry e;
      e.Surname = Fit("S" + std::to_string(n), 15);
      e.PersonId = static_cast<int16_t>(std::uniform_int_distribution<int>(-2, 5000)(rng));
      WriteRecord(s.files->IXP, n, e);
    }
    PersonIndexReader reader(s);
    std::uniform_int_distribution<int> positions(1, entries + 1100);
    for (int i = 0; i < 2000; ++i) {
      const int n = positions(rng);
      PersonIndexEntry want;
      ReadIndexEntry(s, n, want);
      ASSERT_EQ(Encode(reader.Read(n)), Encode(want)) << n;
    }
  });
}

}  // namespace
}  // namespace kithly

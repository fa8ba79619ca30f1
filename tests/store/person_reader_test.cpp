#include "store/person_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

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

// Writes `records` records of random bytes into a file.
void RandomRecords(RecordFile& file, int records, std::mt19937& rng) {
  std::vector<uint8_t> bytes(static_cast<size_t>(records) * static_cast<size_t>(file.RecordLength()));
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
  // Small numbers in the first bytes of some records, so that links and
  // counts land within the files as well as outside them.
  for (size_t at = 0; at + 2 <= bytes.size(); at += static_cast<size_t>(file.RecordLength()) * 3) bytes[at + 1] = 0;
  file.WriteRange(1, records, bytes.data());
}

// A person's and a death record's bytes with their places blanked.
std::array<uint8_t, PersonRecord::Length> WithoutPlaces(PersonRecord p) {
  p.BirthCity = p.BirthCounty = p.BirthState = "";
  return Encode(p);
}
std::array<uint8_t, DeathRecord::Length> WithoutPlaces(DeathRecord d) {
  d.DeathCity = d.DeathCounty = d.DeathState = d.BurialCity = d.BurialCounty = d.BurialState = "";
  return Encode(d);
}
// The places of both, as texts.
std::vector<std::string> PlacesOf(const NamedPerson& n) {
  const PersonRecord& p = n.person;
  const DeathRecord& d = n.death;
  return {p.BirthCity,  p.BirthCounty,  p.BirthState,   d.DeathCity,   d.DeathCounty,
          d.DeathState, d.BurialCity,   d.BurialCounty, d.BurialState};
}

// The family reader against the view's one read per record, for every kind
// of record, over files of random bytes and counts that pass the files or
// stop short of them; the same records are read into again and again, as
// the reports do, with looks ahead in between.
TEST(FamilyReader, ReadsWhatTheViewReads) {
  Rounds(23, 12, [](Store& s, std::mt19937& rng) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    FamilyFiles& files = *s.files;
    const int persons = pick(0, 2500), entries = pick(0, 4000);
    for (RecordFile* f : {&files.PER, &files.DET, &files.IXC, &files.MAR, &files.DIV, &files.NOT}) {
      const int records = f == &files.PER ? persons : f == &files.IXC ? entries : pick(0, 2500);
      RandomRecords(*f, records, rng);
      // Some files end in a record cut short, which reads filled out with zeros.
      if (pick(0, 2) == 0) {
        RecordFile bytes(s.fs, s.errors, f->Name(), 1);
        const std::vector<uint8_t> tail(static_cast<size_t>(pick(1, f->RecordLength() - 1)), 0x5A);
        bytes.WriteRange(records * f->RecordLength() + 1, static_cast<int>(tail.size()), tail.data());
        bytes.Close();
      }
    }
    s.Counts.PersonCount = static_cast<int16_t>(std::max(0, persons + pick(-5, 5)));
    s.Counts.SetChildEntries(std::max(0, entries + pick(-5, 2000)));
    const FamilyView view(s);
    FamilyReader reader(view), bare(view), placeless(view);
    bare.ReadDeaths(false);
    placeless.ReadPlaces(false);
    // In some rounds each file is read whole at its first record rather
    // than by chunks.
    if (pick(0, 1) == 1) {
      reader.ReadWholeFiles();
      placeless.ReadWholeFiles();
    }
    NamedPerson wantPerson, gotPerson, barePerson, placelessPerson;
    DeathRecord wantDeath, gotDeath;
    ChildIndexEntry wantEntry, gotEntry;
    MarriageRecord wantMarriage, gotMarriage;
    DivorceRecord wantDivorce, gotDivorce;
    NoteRecord wantNote, gotNote;
    for (int i = 0; i < 3000; ++i) {
      // Looking ahead, at any person and step, changes no read.
      reader.Prefetch(pick(-3, 4200), pick(0, FamilyReader::PrefetchSteps - 1),
                      FamilyReader::Needs{pick(0, 1) == 1, pick(0, 3), pick(0, 1) == 1});
      const int n = pick(-3, 4200);
      view.ReadNamedPerson(n, wantPerson);
      reader.ReadNamedPerson(n, gotPerson);
      ASSERT_EQ(gotPerson.id, wantPerson.id) << n;
      ASSERT_EQ(gotPerson.read, wantPerson.read) << n;
      ASSERT_EQ(Encode(gotPerson.person), Encode(wantPerson.person)) << n;
      ASSERT_EQ(Encode(gotPerson.death), Encode(wantPerson.death)) << n;
      // Without deaths: the same person, and never a death record.
      bare.ReadNamedPerson(n, barePerson);
      ASSERT_EQ(barePerson.read, wantPerson.read) << n;
      ASSERT_EQ(Encode(barePerson.person), Encode(wantPerson.person)) << n;
      ASSERT_EQ(Encode(barePerson.death), Encode(DeathRecord{})) << n;
      // Without places: every other field, and the places as they were.
      const std::vector<std::string> places = PlacesOf(placelessPerson);
      placeless.ReadNamedPerson(n, placelessPerson);
      ASSERT_EQ(placelessPerson.read, wantPerson.read) << n;
      if (wantPerson.read) {
        ASSERT_EQ(WithoutPlaces(placelessPerson.person), WithoutPlaces(wantPerson.person)) << n;
        ASSERT_EQ(WithoutPlaces(placelessPerson.death), WithoutPlaces(wantPerson.death)) << n;
        ASSERT_EQ(PlacesOf(placelessPerson), places) << n;
      }
      if (i % 7 == 0) {
        // Places of another record, which the next read leaves alone.
        placelessPerson.person.BirthCity = placelessPerson.death.BurialState = Fit(std::to_string(i), 10);
      }
      if (wantPerson.read) {
        ASSERT_EQ(reader.FirstChildEntryAt(n), wantPerson.person.FirstChild()) << n;
      }
      auto same = [&](auto& want, auto& got, auto read) {
        read(view, want);
        read(reader, got);
        ASSERT_EQ(Encode(got), Encode(want)) << n;
      };
      same(wantDeath, gotDeath, [n](auto& f, auto& r) { f.ReadDeath(n, r); });
      DeathRecord placelessDeath = wantDeath;
      placeless.ReadDeath(n, placelessDeath);
      ASSERT_EQ(WithoutPlaces(placelessDeath), WithoutPlaces(wantDeath)) << n;
      same(wantEntry, gotEntry, [n](auto& f, auto& r) { f.ReadChildEntry(n, r); });
      same(wantMarriage, gotMarriage, [n](auto& f, auto& r) { f.ReadMarriage(n, r); });
      same(wantDivorce, gotDivorce, [n](auto& f, auto& r) { f.ReadDivorce(n, r); });
      same(wantNote, gotNote, [n](auto& f, auto& r) { f.ReadNote(n, r); });
      ASSERT_EQ(reader.MarriagePartyAt(n, false), wantMarriage.HusbandId) << n;
      ASSERT_EQ(reader.MarriagePartyAt(n, true), wantMarriage.WifeId) << n;
    }
    EXPECT_EQ(reader.ChildIndexEnd(), view.ChildIndexEnd());
  });
}

}  // namespace
}  // namespace kithly

/*
 * Gives a test a folder, on the disk or in memory, and a program that runs on it. TestFolder
 * chooses the side once, when it is made, and its calls then go to the TempDir or to the file
 * system in memory. TestProgram hands that file system to the program together with the screen,
 * keys and clock.
 */
#include "tests/support/test_program.h"

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "app/family.h"
#include "store/store.h"

namespace kithly::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "kithly-test-XXXXXX").string();
  // mkdtemp writes the name it chose over the Xs, so the string must be writable and holds the
  // real path afterwards.
  if (mkdtemp(tmpl.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error code, a failed removal is passed over; throwing from a destructor would end the
  // test program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::Read(const std::string& name) const {
  // A file that cannot be opened reads as empty.
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
  out << bytes;
}

bool TempDir::Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

TestFolder::TestFolder(Disk disk) {
  if (disk == Disk::Real) {
    temp_ = std::make_unique<TempDir>();
    fs_ = std::make_unique<PosixFileSystem>(temp_->Path());
  } else {
    fs_ = std::make_unique<MemoryFileSystem>();
  }
}

MemoryFileSystem& TestFolder::Memory() const {
  if (OnDisk()) throw std::logic_error("the test's folder is on the disk");
  // The cast holds because the constructor makes a MemoryFileSystem whenever the folder is not on
  // the disk.
  return static_cast<MemoryFileSystem&>(*fs_);
}

const std::string& TestFolder::Path() const {
  if (!OnDisk()) throw std::logic_error("the test's folder is in memory: a path needs TestProgram(Disk::Real)");
  return temp_->Path();
}

std::string TestFolder::File(const std::string& name) const { return Path() + "/" + name; }

std::string TestFolder::Read(const std::string& name) const {
  if (OnDisk()) return temp_->Read(name);
  std::string bytes;
  // An error is dropped: ReadNamedFile leaves `bytes` empty then, so a missing file reads as empty
  // on both sides.
  static_cast<void>(fs_->ReadNamedFile(name, bytes, SIZE_MAX));
  return bytes;
}

void TestFolder::Write(const std::string& name, const std::string& bytes) const {
  if (OnDisk()) return temp_->Write(name, bytes);
  if (int e = fs_->WriteNamedFile(name, bytes)) throw std::system_error(e, std::generic_category(), "write " + name);
}

bool TestFolder::Exists(const std::string& name) const { return OnDisk() ? temp_->Exists(name) : fs_->Exists(name); }

std::vector<std::string> TestFolder::Names() const {
  if (!OnDisk()) return Memory().Names();
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(temp_->Path())) names.push_back(e.path().filename().string());
  // The directory comes in no fixed order; sorting gives the order that the folder in memory has.
  std::sort(names.begin(), names.end());
  return names;
}

// dir must be declared before files and files before prog, since members are built in that order
// and each needs the one before.
TestProgram::TestProgram(Disk disk)
    : dir(disk), files(dir.Files()), prog(Platform{screen, keys, clock, files, printer, terminator}) {}

void TestProgram::OpenFamily(const std::string& familyName) {
  prog.store.FamilyName = familyName;
  prog.ui.FamilyTitle = Fit(familyName, 15);
  // The qualifier is needed: the plain name would find this method and not the function that takes
  // the program.
  kithly::OpenFamily(prog);
}

int Int16At(const std::string& bytes, size_t off) {
  if (off + 1 >= bytes.size()) return 0;
  // The low byte comes first, and the unsigned casts keep its sign from spreading: FE FF gives -2.
  return static_cast<int16_t>(static_cast<uint8_t>(bytes[off]) | (static_cast<uint8_t>(bytes[off + 1]) << 8));
}

}  // namespace kithly::test

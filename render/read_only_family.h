#pragma once
// A family's files opened only to be read, as the charts read them: nothing
// is created, written or locked, so this works while the family is open in
// a KITHLY program. A file the family lacks reads as empty.
#include <memory>
#include <string>

#include "platform/errors.h"
#include "platform/file_system.h"
#include "store/family_view.h"
#include "store/store.h"

namespace kithly {

// A failed read of a family file, with the handler's code.
struct FamilyReadError {
  int code;
};

class ReadOnlyFamily {
 public:
  // Opens the files of familyName (the base of the file names) in fs; a
  // file that cannot be read throws FamilyReadError.
  ReadOnlyFamily(FileSystem& fs, const std::string& familyName);
  ~ReadOnlyFamily();
  ReadOnlyFamily(const ReadOnlyFamily&) = delete;
  ReadOnlyFamily& operator=(const ReadOnlyFamily&) = delete;

  FamilyView View() { return FamilyView(*store_); }

 private:
  class Files;
  class Errors;
  std::unique_ptr<Files> files_;
  std::unique_ptr<Errors> errors_;
  std::unique_ptr<Store> store_;
};

}  // namespace kithly

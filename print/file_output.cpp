#include "print/file_output.h"

namespace kithly {

FileOutput ChooseFileOutput(Program&, int, int) { return FileOutput::Cancelled; }

}  // namespace kithly

#pragma once
#include "platform/screen.h"

namespace kithly {

// The screen's cells and cursor in memory only, for tests to read.
class MemoryScreen : public Screen {};

}  // namespace kithly

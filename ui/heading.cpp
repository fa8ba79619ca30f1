#include "ui/heading.h"

namespace kithly {
void DrawOptionHeader(Ui&) {}
void ShowInvalidRecord(Ui&, long) {}
void ShowDisplayKeys(Ui&) {}
void ShowPrintKeys(Ui&) {}
}  // namespace kithly

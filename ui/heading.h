/*
 * Draws the header, key legends and invalid-record message of option screens.
 */
#pragma once
#include "ui/ui.h"

namespace kithly {

void DrawOptionHeader(Ui& ui);
void ShowInvalidRecord(Ui& ui, long n);
void ShowDisplayKeys(Ui& ui);
void ShowPrintKeys(Ui& ui);

}  // namespace kithly

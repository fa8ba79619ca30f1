#pragma once
// Printer output going into a PDF file (a print-to-file name ending in
// ".pdf"): the job's printer bytes are kept as they come, and when the job
// ends they are drawn as a PDF, as `kithly render` draws them, and written
// into the file.
#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/printer.h"
#include "render/paper.h"

namespace kithly {

// Whether a file name ends in ".pdf", in any case.
bool IsPdfName(std::string_view name);

class PdfFilePrinter : public Printer {
 public:
  // Takes over an open, empty file.
  PdfFilePrinter(FileHandle file, const Paper& paper) : file_(std::move(file)), paper_(paper) {}
  PdfFilePrinter(const PdfFilePrinter&) = delete;
  PdfFilePrinter& operator=(const PdfFilePrinter&) = delete;

  [[nodiscard]] int Send(std::string_view bytes, size_t& sent) override;
  // Draws the PDF once and writes it; a failed write is tried again from
  // where it stopped. EIO when Cairo could not draw it.
  [[nodiscard]] int EndJob() override;
  // Lets the file go with nothing written.
  void AbandonJob() override { static_cast<void>(file_.Close()); }

 private:
  FileHandle file_;
  Paper paper_;
  std::string stream_;
  std::string pdf_;
  bool drawn_ = false;
};

}  // namespace kithly

/*
 * Gathers a job's printer bytes in memory and draws and writes them only when the job ends,
 * because the page layout needs the whole stream.
 */
#include "render/pdf_printer.h"

#include <cerrno>
#include <cstdint>

#include "render/page_pdf.h"
#include "render/printer_stream.h"

namespace kithly {

bool IsPdfName(std::string_view name) {
  if (name.size() < 4) return false;
  std::string end(name.substr(name.size() - 4));
  for (char& c : end)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return end == ".pdf";
}

int PdfFilePrinter::Send(std::string_view bytes, size_t& sent) {
  stream_.append(bytes);
  sent = bytes.size();
  return 0;
}

int PdfFilePrinter::EndJob() {
  if (!file_.IsOpen()) return 0;
  if (!drawn_) {
    pdf_ = RenderPdf(ReadPrinterStream(stream_), paper_);
    drawn_ = true;
  }
  if (pdf_.empty()) return EIO;
  // A failed write leaves pdf_ and drawn_ as they are, so another EndJob writes the same bytes
  // from offset 0 without drawing again.
  if (int e = file_.Files().WriteAt(file_.Get(), 0, reinterpret_cast<const uint8_t*>(pdf_.data()), pdf_.size()))
    return e;
  return file_.Close();
}

}  // namespace kithly

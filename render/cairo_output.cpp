/*
 * Collects a Cairo PDF in memory: Cairo hands the object's own address back to the write callback,
 * which appends each piece to bytes_ until Finish returns them.
 */
#include "render/cairo_output.h"

#include <cairo-pdf.h>

namespace kithly {

PdfOutput::PdfOutput(double width, double height)
    : surface_(cairo_pdf_surface_create_for_stream(&PdfOutput::Write, this, width, height)),
      cr_(cairo_create(surface_)) {
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "KITHLY");
}

PdfOutput::~PdfOutput() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

cairo_status_t PdfOutput::Write(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<PdfOutput*>(closure)->bytes_.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void PdfOutput::SetPageSize(double width, double height) { cairo_pdf_surface_set_size(surface_, width, height); }

std::string PdfOutput::Finish() {
  // Finishing must come first, since it sends the rest of the PDF through Write and can still
  // raise an error for the checks below.
  cairo_surface_finish(surface_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return {};
  return std::move(bytes_);
}

}  // namespace kithly

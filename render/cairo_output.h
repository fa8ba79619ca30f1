#pragma once
// A Cairo PDF surface that writes into memory, so that a PDF goes wherever
// the caller's file system puts bytes.
#include <cairo.h>

#include <string>

namespace kithly {

inline constexpr const char* MonospacedFont = "DejaVu Sans Mono";
inline constexpr const char* ProportionalFont = "DejaVu Sans";

class PdfOutput {
 public:
  // Sheets of width x height points.
  PdfOutput(double width, double height);
  ~PdfOutput();
  PdfOutput(const PdfOutput&) = delete;
  PdfOutput& operator=(const PdfOutput&) = delete;

  cairo_t* Context() { return cr_; }
  // The size of the sheets drawn from now on.
  void SetPageSize(double width, double height);
  // Ends the document and returns its bytes; an empty string when Cairo
  // reported a failure.
  std::string Finish();

 private:
  static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length);
  std::string bytes_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace kithly

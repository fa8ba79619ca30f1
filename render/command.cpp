/*
 * Turns the words of a command line into one product, held whole in memory, and then writes it.
 * RunRenderCommand drops the command word and hands the rest to Render, which reads a printer
 * stream, or to DrawChart, which reads a family's files. Both go through all their arguments
 * before they open any input, and both build the finished bytes before WriteOutput creates a file,
 * so a wrong command line or a failed drawing leaves no output file behind. Products go to ctx.out
 * or a new file and messages to ctx.err.
 */
#include "render/command.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/command_line_path.h"
#include "platform/file_system.h"
#include "render/chart.h"
#include "render/output_name.h"
#include "render/page_pdf.h"
#include "render/paper.h"
#include "render/pdf_printer.h"
#include "render/printer_stream.h"
#include "render/read_only_family.h"
#include "store/family_lock.h"
#include "store/file_names.h"
#include "store/records.h"

namespace kithly {
namespace {

constexpr std::string_view kRender = "render", kChart = "chart", kEndOfOptions = "--";

// An argument that is an option: "-" alone names standard input.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Appends to bytes and returns 0 or an errno value. fread gives 0 both at the end of the input and
// on an error, so ferror decides after the loop; EIO stands in when errno is 0, which would pass
// for success.
int ReadAll(std::FILE* f, std::string& bytes) {
  char buf[1 << 16];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
  return std::ferror(f) ? (errno ? errno : EIO) : 0;
}

// Where a file typed on the command line lies.
std::string NamedPath(const CommandLineContext& ctx, const std::string& typed) {
  // commandLinePath, when set, maps every name itself. Otherwise an absolute name stays as typed
  // and a relative one is joined to dir: with dir "out", "a.pdf" becomes "out/a.pdf".
  if (ctx.commandLinePath) return ctx.commandLinePath(typed);
  return typed.starts_with('/') || ctx.dir.empty() || ctx.dir == "." ? typed : ctx.dir + "/" + typed;
}

int ReadInput(const CommandLineContext& ctx, const std::string& name, std::string& bytes) {
  // "-" means standard input even after "--"; a file of that name needs a path such as "./-".
  if (name.empty() || name == "-") return ReadAll(ctx.in, bytes);
  std::FILE* f = std::fopen(NamedPath(ctx, name).c_str(), "rb");
  if (!f) return errno;
  const int e = ReadAll(f, bytes);
  std::fclose(f);
  return e;
}

// Writes the product to the named file (a new one, numbered when the name
// is taken) or to standard output.
int WriteOutput(const CommandLineContext& ctx, const std::optional<std::string>& pattern,
                const std::string& bytes) {
  if (!pattern) {
    // The flush is part of the check, because buffered bytes may fail only when they are really
    // written out.
    if (std::fwrite(bytes.data(), 1, bytes.size(), ctx.out) != bytes.size() || std::fflush(ctx.out) != 0) {
      std::fprintf(ctx.err, "kithly: cannot write to standard output: %s\n", std::strerror(errno));
      return 1;
    }
    return 0;
  }
  // The fields are filled in before the name is numbered: in 2024 "job-%Y.pdf" gives
  // "job-2024.pdf", and "job-2024-2.pdf" if that is taken.
  const std::string name = ExpandTimeFields(*pattern, ClockTime(ctx.clock.Date(), ctx.clock.Time()));
  if (name.empty()) {
    std::fprintf(ctx.err, "kithly: the output name '%s' gives no file name\n", pattern->c_str());
    return 1;
  }
  std::string written;
  // WriteNewFile numbers the typed name and asks the callback for the path of each try, so the
  // message shows the name as the user knows it, not the mapped path.
  if (int e = WriteNewFile(name, [&ctx](const std::string& typed) { return NamedPath(ctx, typed); }, bytes, written)) {
    std::fprintf(ctx.err, "kithly: cannot write %s: %s\n", written.c_str(), std::strerror(e));
    return 1;
  }
  return 0;
}

int Render(const CommandLineContext& ctx, const std::vector<std::string>& args) {
  enum class Form { Unset, Pdf, Text } form = Form::Unset;
  std::optional<Paper> paper;
  std::optional<std::string> output;
  std::optional<std::string> input;
  bool optionsEnded = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    const bool hasValue = k + 1 < args.size();
    // After "--" a name with a leading dash is input too. A second input is refused, not appended.
    if (optionsEnded || !IsOption(a)) {
      if (input) return WrongCommandLine(ctx, "render reads one printer stream");
      input = a;
    } else if (a == kEndOfOptions) {
      optionsEnded = true;
    } else if (a == "--pdf" || a == "--text") {
      const Form f = a == "--pdf" ? Form::Pdf : Form::Text;
      // Repeating the same form is accepted; only a mix is refused.
      if (form != Form::Unset && form != f) return WrongCommandLine(ctx, "render takes --pdf or --text, not both");
      form = f;
    } else if (a == "--paper") {
      if (!hasValue) return WrongCommandLine(ctx, "--paper takes a4 or letter");
      // Stepping k over the value keeps the loop from reading it as an argument of its own.
      paper = PaperNamed(args[++k]);
      if (!paper) return WrongCommandLine(ctx, "--paper takes a4 or letter, not '" + args[k] + "'");
    } else if (a == "-o") {
      if (!hasValue) return WrongCommandLine(ctx, "-o takes a file name");
      output = args[++k];
    } else {
      return WrongCommandLine(ctx, "render does not know '" + a + "'");
    }
  }
  // Settled after the loop, since -o may come anywhere. Without --pdf or --text, "-o job.PDF"
  // gives a PDF, while "-o job.txt" or standard output gives text.
  if (form == Form::Unset) form = output && IsPdfName(*output) ? Form::Pdf : Form::Text;
  std::string bytes;
  if (int e = ReadInput(ctx, input.value_or("-"), bytes)) {
    std::fprintf(ctx.err, "kithly: cannot read %s: %s\n", input.value_or("standard input").c_str(), std::strerror(e));
    return 1;
  }
  const std::vector<PrintedPage> pages = ReadPrinterStream(bytes);
  std::string product;
  if (form == Form::Pdf) {
    product = RenderPdf(pages, paper.value_or(LocalePaper()));
    // RenderPdf reports a failure only by an empty string, so this must be caught before an empty
    // file is written.
    if (product.empty()) {
      std::fputs("kithly: the PDF could not be drawn\n", ctx.err);
      return 1;
    }
  } else {
    product = PagesAsText(pages);
  }
  return WriteOutput(ctx, output, product);
}

// A whole number from 1 to `most`, as typed.
std::optional<int> Count(const std::string& text, int most) {
  // The limit of six characters keeps std::stoi from overflowing, and the digit check keeps it
  // from throwing. Signs and blanks are refused, but leading zeros pass: "007" gives 7.
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const int n = std::stoi(text);
  if (n < 1 || n > most) return std::nullopt;
  return n;
}

int DrawChart(const CommandLineContext& ctx, const std::vector<std::string>& args) {
  std::vector<std::string> plain;
  std::optional<std::string> output;
  std::optional<Paper> paper;
  bool descendants = false, kindGiven = false;
  std::optional<int> generations;
  bool optionsEnded = false;
  for (size_t k = 0; k < args.size(); ++k) {
    const std::string& a = args[k];
    const bool hasValue = k + 1 < args.size();
    if (optionsEnded || !IsOption(a)) {
      plain.push_back(a);
    } else if (a == kEndOfOptions) {
      optionsEnded = true;
    } else if (a == "--ancestors" || a == "--descendants") {
      // Even the same kind given twice is refused, because each carries its own number of
      // generations.
      if (kindGiven) return WrongCommandLine(ctx, "chart takes --ancestors or --descendants, not both");
      kindGiven = true;
      descendants = a == "--descendants";
      // a still refers to the option after k has moved on, so the message names the option and not
      // its value.
      if (!hasValue || !(generations = Count(args[++k], MostChartGenerations)))
        return WrongCommandLine(ctx, a + " takes a number of generations from 1 to " +
                                         std::to_string(MostChartGenerations));
    } else if (a == "-o") {
      if (!hasValue) return WrongCommandLine(ctx, "-o takes a file name");
      output = args[++k];
    } else if (a == "--paper") {
      if (!hasValue || !(paper = PaperNamed(args[++k]))) return WrongCommandLine(ctx, "--paper takes a4 or letter");
    } else {
      return WrongCommandLine(ctx, "chart does not know '" + a + "'");
    }
  }
  // Counted after the loop, so options may stand before, between or after the two plain arguments.
  if (plain.size() != 2) return WrongCommandLine(ctx, "chart takes a family name and a person's Id");
  const std::string family = CommandLineFamilyName(plain[0]);
  if (family.empty()) {
    std::fprintf(ctx.err, "kithly: '%s' is not a family name\n", plain[0].c_str());
    return 1;
  }
  const std::optional<int> id = Count(plain[1], HighestRecordNumber);
  if (!id) return WrongCommandLine(ctx, "'" + plain[1] + "' is not a person's Id");

  CommandLineFiles folder(ctx);
  FileSystem& fs = folder.Get();
  if (const auto odd = OddFamilyFileText(fs, family)) {
    std::fprintf(ctx.err, "kithly: %s\n", odd->c_str());
    return 1;
  }
  // ReadOnlyFamily reads a missing file as empty, so without this check an unknown family would
  // open without an error.
  if (!fs.Exists(FamilyFileName(family, extension::Persons))) {
    std::fprintf(ctx.err, "kithly: there is no family %s here\n", family.c_str());
    return 1;
  }
  // A chart always has a file name, so it never goes to standard output: family "FAM" and Id 12
  // give "FAM-12.pdf" unless -o says otherwise.
  const std::string name = output.value_or(family + "-" + std::to_string(*id) + ".pdf");
  // The name alone picks the format: these two spellings give SVG, anything else a PDF.
  const bool svg = name.size() >= 4 && (name.ends_with(".svg") || name.ends_with(".SVG"));
  std::string bytes;
  // A failed read throws FamilyReadError, from the opening in the constructor onwards, so opening,
  // looking up and drawing all stay inside this block. Only the finished bytes leave it.
  try {
    ReadOnlyFamily files(fs, family);
    const ChartFamily people(files.View());
    if (!people.Person(*id)) {
      std::fprintf(ctx.err, "kithly: family %s has no person %d\n", family.c_str(), *id);
      return 1;
    }
    const Paper sheet = paper.value_or(LocalePaper());
    // Without a kind option descendants is still false, so an ancestor chart with its default
    // number of generations is drawn.
    const Chart chart =
        descendants ? DescendantChart(people, *id, generations.value_or(DefaultDescendantGenerations), sheet)
                    : AncestorChart(people, *id, generations.value_or(DefaultAncestorGenerations), sheet);
    bytes = svg ? ChartSvg(chart) : ChartPdf(chart);
  } catch (const FamilyReadError& e) {
    std::fprintf(ctx.err, "kithly: the files of family %s cannot be read (error %d)\n", family.c_str(), e.code);
    return 1;
  }
  if (bytes.empty()) {
    std::fputs("kithly: the chart could not be drawn\n", ctx.err);
    return 1;
  }
  return WriteOutput(ctx, name, bytes);
}

}  // namespace

// A null arg gives false. The constants are string views, so the text is compared and not the
// pointers.
bool IsRenderCommand(const char* arg) { return arg && (arg == kRender || arg == kChart); }

int RunRenderCommand(const CommandLineContext& ctx, int argc, char** args) {
  // args[0] must be there, so argc has to be at least 1.
  std::vector<std::string> rest(args + 1, args + argc);
  // Any word but "chart" runs Render, so IsRenderCommand has to be asked first.
  if (args[0] == kChart) return DrawChart(ctx, rest);
  return Render(ctx, rest);
}

}  // namespace kithly

/*
 * Turns the measured figures of each project size into one printable text. FormatReport builds it
 * from top to bottom: the table, the ratios, the growth between the last two sizes, and the
 * targets with their verdicts. The sizes have to come in ascending order, because the last entry
 * is taken as the largest without a search.
 */
#include "workbench/bench/BenchFigures.h"

#include "tests/support/TimingFigures.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace bench {

namespace {

// Serves formats with one to three numbers: printf ignores arguments that the format does not use.
// The result is cut at 255 characters.
std::string Format(const char* format, double a, double b = 0, double c = 0)
{
    char text[256];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// The limit itself still counts as met, so 30.00 against 30 passes. The unit is put straight after
// both numbers, so one that needs a blank brings its own, as " MB" does.
std::string Target(const std::string& what, double value, double limit, const char* unit = "x")
{
    char text[256];
    std::snprintf(text, sizeof text, "  %-52s %9.2f%s  (at most %.1f%s)  %s\n", what.c_str(), value, unit, limit, unit,
                  value <= limit ? "met" : "MISSED");
    return text;
}

using testsupport::Ratio;

}  // namespace

double Median(std::vector<double> values)
{
    // The parameter is already a copy, so it can be given away and the caller's vector keeps its
    // order.
    return testsupport::Median(std::move(values));
}

std::string FormatReport(const std::vector<TSizeFigures>& sizes, const std::string& buildType)
{
    std::string out;
    out += "Quendral scale benchmark (" + buildType + " build; times in ms, medians of the runs)\n";
    out += "  parse: the raw XML parse of the file alone\n";
    out += "  open: File > Open as a user meets it: the main window shown on its program page, the file read\n";
    out += "        (with the progress window after a second), the views filled and the window painted\n";
    out += "  save: Save through the project manager; floor: the same bytes in one write and fsync\n";
    out += "  compile: Compile through the compile dialog and its worker; close: the project freed, views emptied\n";
    // The headings are aligned by hand with the column widths of the format below; change both
    // together.
    out += "  symbols runs  file MB    parse     open     save    floor  compile    close  peak RSS MB  messages\n";
    for (const TSizeFigures& s : sizes) {
        char line[256];
        std::snprintf(line, sizeof line, "  %7d %4d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f %12.1f %9d\n", s.Symbols,
                      s.Runs, s.FileMegabytes, s.Parse, s.Open, s.Save, s.Floor, s.Compile, s.Close, s.PeakMegabytes,
                      s.CompileMessages);
        out += line;
    }
    out += "Ratios\n";
    out += "  symbols  open/parse  close/open  save/floor  compile/parse\n";
    for (const TSizeFigures& s : sizes) {
        char line[256];
        std::snprintf(line, sizeof line, "  %7d %11.2f %11.2f %11.2f %14.2f\n", s.Symbols, Ratio(s.Open, s.Parse),
                      Ratio(s.Close, s.Open), Ratio(s.Save, s.Floor), Ratio(s.Compile, s.Parse));
        out += line;
    }
    // With fewer than two sizes there is nothing to compare, and size() - 2 would wrap around.
    if (sizes.size() >= 2) {
        const TSizeFigures& from = sizes[sizes.size() - 2];
        const TSizeFigures& to = sizes.back();
        // From 10000 to 50000 symbols this prints 5.0x, the yardstick for the growth of the times
        // that follow.
        out += "Growth from " + std::to_string(from.Symbols) + " to " + std::to_string(to.Symbols) + " symbols (" +
               Format("%.1f", Ratio(to.Symbols, from.Symbols)) + "x the symbols)\n";
        out += Format("  parse %.2fx  open %.2fx  save %.2fx", Ratio(to.Parse, from.Parse), Ratio(to.Open, from.Open),
                      Ratio(to.Save, from.Save));
        // A second call because Format takes three numbers at most; the line break comes only
        // here.
        out += Format("  compile %.2fx  close %.2fx\n", Ratio(to.Compile, from.Compile), Ratio(to.Close, from.Close));
    }
    // back() needs an entry, so an empty list ends here with the headings alone.
    if (sizes.empty()) {
        return out;
    }
    const TSizeFigures& largest = sizes.back();
    const std::string at = " (" + std::to_string(largest.Symbols) + " symbols)";
    out += "Targets\n";
    out += Target("open / raw parse" + at, Ratio(largest.Open, largest.Parse), 30);
    out += Target("close / open" + at, Ratio(largest.Close, largest.Open), 1);
    out += Target("compile / raw parse" + at, Ratio(largest.Compile, largest.Parse), 1.5);
    out += Target("save / write floor" + at, Ratio(largest.Save, largest.Floor), 3);
    // The limit of 6 is fixed and does not follow the sizes: it leaves a little room above linear
    // growth for a fivefold step, but a tenfold step would miss it even with linear times.
    if (sizes.size() >= 2) {
        const TSizeFigures& from = sizes[sizes.size() - 2];
        const std::string growth = " growth " + std::to_string(from.Symbols) + " -> " + std::to_string(largest.Symbols);
        out += Target("open" + growth, Ratio(largest.Open, from.Open), 6);
        out += Target("close" + growth, Ratio(largest.Close, from.Close), 6);
        out += Target("save" + growth, Ratio(largest.Save, from.Save), 6);
        out += Target("compile" + growth, Ratio(largest.Compile, from.Compile), 6);
    }
    out += Target("peak resident memory" + at, largest.PeakMegabytes, 1024, " MB");
    for (const TSizeFigures& s : sizes) {
        // This limit is in milliseconds for exactly 1000 symbols, so a run without that size
        // prints no such line.
        if (s.Symbols == 1000) {
            out += Target("open of 1000 symbols", s.Open, 530, " ms");
        }
    }
    return out;
}

}  // namespace bench

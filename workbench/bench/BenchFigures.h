#pragma once

// The figures the scale benchmark prints: medians of repeated timings, their ratios and the growth
// from one project size to the next.

#include <string>
#include <vector>

namespace bench {

// The middle value (the mean of the two middle values for an even count); 0 for none.
double Median(std::vector<double> values);

// The timings of one project size, in milliseconds, each the median of its runs.
struct TSizeFigures {
    int Symbols = 0;
    int Runs = 0;
    double FileMegabytes = 0;
    double Parse = 0;          // raw tinyxml2 parse of the file
    double Open = 0;           // open through the main window, views laid out and painted
    double Save = 0;           // save through the project manager
    double Floor = 0;          // the same bytes in one write and fsync
    double Compile = 0;        // compile through the compile dialog and its worker
    double Close = 0;          // the project freed, views emptied
    double PeakMegabytes = 0;  // peak resident memory of the process after this size
    int CompileMessages = 0;   // diagnostics of the last compile run
};

// The whole report: the table, the ratios, the growth from the last but one size to the last,
// and each target with "met" or "MISSED".
std::string FormatReport(const std::vector<TSizeFigures>& sizes, const std::string& buildType);

}  // namespace bench

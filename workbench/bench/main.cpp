// quendral_bench: opens, saves, compiles and closes generated projects of growing size the way a
// user does (main window shown offscreen on its program page, program view and inspector on real
// Qt views, the open's progress window, the real compile dialog and worker) and prints what each
// time includes, the medians, their ratios against the raw XML parse and the write floor, the
// growth between sizes and the peak resident memory.
//
//   quendral_bench [--sizes 1000,10000,50000] [--runs 5,3,3] [--data DIR]
//
// DIR is the program folder holding the data folders (default: the benchmark's own folder, which
// the build fills like Quendral's). The program runs in a scratch copy of that folder, so the
// user's settings and recent files stay untouched.

#include "workbench/bench/BenchFigures.h"
#include "workbench/bench/BenchProject.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/ui/CompileCommand.h"
#include "workbench/ui/CompileDlg.h"
#include "workbench/ui/MainForm.h"

#include <QApplication>
#include <QElapsedTimer>

#include <tinyxml2.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef QUENDRAL_BENCH_BUILD_TYPE
#define QUENDRAL_BENCH_BUILD_TYPE "unknown"
#endif

namespace fs = std::filesystem;

namespace {

struct TOptions {
    std::vector<int> Sizes{1000, 10000, 50000};
    std::vector<int> Runs{5, 3, 3};
    fs::path Data;
};

std::vector<int> NumberList(const std::string& text)
{
    std::vector<int> numbers;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        numbers.push_back(std::stoi(item));
    }
    return numbers;
}

TOptions ReadOptions(int argc, char** argv)
{
    TOptions options;
    options.Data = fs::canonical("/proc/self/exe").parent_path();
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--sizes") {
            options.Sizes = NumberList(argv[i + 1]);
        } else if (name == "--runs") {
            options.Runs = NumberList(argv[i + 1]);
        } else if (name == "--data") {
            options.Data = argv[i + 1];
        } else {
            throw std::runtime_error("unknown option " + name);
        }
    }
    return options;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// A program folder of its own: the data folders linked in, a settings file that opens nothing at
// start-up. Removed with everything in it at the end.
class TScratchFolder {
public:
    explicit TScratchFolder(const fs::path& data)
    {
        std::string pattern = (fs::temp_directory_path() / "quendral_bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a scratch folder");
        }
        m_Root = pattern;
        // Every data folder but the projects, which the benchmark writes into.
        for (const fs::directory_entry& entry : fs::directory_iterator(data)) {
            if (entry.is_directory() && entry.path().filename() != "Projects") {
                fs::create_directory_symlink(entry.path(), m_Root / entry.path().filename());
            }
        }
        fs::create_directory(m_Root / "Projects");
        WriteFile(m_Root / "Quendral.INI", "[AutoSave]\r\nstartRun=0\r\n");
    }
    ~TScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
    }
    TScratchFolder(const TScratchFolder&) = delete;
    TScratchFolder& operator=(const TScratchFolder&) = delete;

    const fs::path& Root() const { return m_Root; }

private:
    fs::path m_Root;
};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Lets the window catch up: posted layouts, paints and deferred deletions.
void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents(QEventLoop::AllEvents);
    }
}

template <class F>
double TimeMs(F&& work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double WriteFloor(const fs::path& folder, const std::string& bytes)
{
    const fs::path path = folder / "floor.tmp";
    const double ms = TimeMs([&] {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) {
            throw std::runtime_error("cannot write the floor file");
        }
        const char* at = bytes.data();
        size_t left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, at, left);
            if (written <= 0) {
                ::close(fd);
                throw std::runtime_error("cannot write the floor file");
            }
            at += written;
            left -= static_cast<size_t>(written);
        }
        ::fsync(fd);
        ::close(fd);
    });
    fs::remove(path);
    return ms;
}

class TBench {
public:
    explicit TBench(const TOptions& options) : m_Options(options), m_Scratch(options.Data)
    {
        SetProgramPath((m_Scratch.Root() / "Quendral").string());
        g_pProMgr = new CProjectMgr_T;
        g_pProMgr->SetMainWindowMaker([this] {
            m_Form = std::make_unique<TMainForm>();
            TMainForm* form = m_Form.get();
            // The dialog stays up until the worker is done; then OK closes it, as the user would.
            InstallCompileDialog(*form, [](TCompileForm& dialog) {
                dialog.show();
                while (!dialog.IsFinished()) {
                    QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
                }
                dialog.hide();
                return 1;
            });
            form->resize(1280, 900);
            // The program page, where the opened program shows.
            form->ShowConfigurePage(false);
            form->show();
        });
        g_pProMgr->Start(std::string());
        if (m_Form == nullptr) {
            throw std::runtime_error("the main window was not made");
        }
        Settle();
        m_Demo = ReadFile(options.Data / "Projects" / "Demo.QVZ");
    }

    ~TBench()
    {
        if (g_pProject != nullptr) {
            g_pProject->SetModified(false);
        }
        m_Form.reset();
        if (g_pProMgr != nullptr) {
            g_pProMgr->Shutdown();
            delete g_pProMgr;
            g_pProMgr = nullptr;
        }
    }
    TBench(const TBench&) = delete;
    TBench& operator=(const TBench&) = delete;

    bench::TSizeFigures Measure(int symbols, int runs)
    {
        const bench::TBenchProject project = bench::MakeBenchProject(m_Demo, symbols);
        const fs::path path = m_Scratch.Root() / "Projects" / ("Bench" + std::to_string(symbols) + ".QVZ");
        WriteFile(path, project.Bytes);

        std::vector<double> parse, open, save, floor, compile, close;
        bench::TSizeFigures figures;
        figures.Symbols = symbols;
        figures.Runs = runs;
        figures.FileMegabytes = static_cast<double>(project.Bytes.size()) / (1024.0 * 1024.0);
        for (int run = 0; run < runs; ++run) {
            parse.push_back(TimeMs([&] {
                tinyxml2::XMLDocument doc;
                if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
                    throw std::runtime_error("tinyxml2 cannot parse " + path.string());
                }
            }));
            open.push_back(TimeMs([&] {
                if (!m_Form->OpenFile(path.string())) {
                    throw std::runtime_error("cannot open " + path.string());
                }
                m_Form->SyncWithModel();
                Settle();
                // What the user sees: the whole window painted with the opened project.
                m_Form->repaint();
            }));
            if (static_cast<int>(g_pProject->LogicModules.size()) != symbols) {
                throw std::runtime_error("the project opened with " + std::to_string(g_pProject->LogicModules.size()) +
                                         " program symbols instead of " + std::to_string(symbols));
            }
            g_pProject->SetModified(true);
            save.push_back(TimeMs([&] {
                if (!g_pProMgr->Save()) {
                    throw std::runtime_error("cannot save " + path.string());
                }
            }));
            floor.push_back(WriteFloor(path.parent_path(), ReadFile(path)));
            compile.push_back(TimeMs([&] {
                g_pProMgr->Compile();
                Settle();
            }));
            figures.CompileMessages = static_cast<int>(g_pProMgr->m_ErrorList.size());
            close.push_back(TimeMs([&] {
                delete g_pProject;
                g_pProject = nullptr;
                m_Form->SyncWithModel();
                Settle();
            }));
            std::cerr << "  " << symbols << " symbols, run " << (run + 1) << " of " << runs << ": open " << open.back()
                      << " ms, close " << close.back() << " ms\n";
        }
        figures.Parse = bench::Median(parse);
        figures.Open = bench::Median(open);
        figures.Save = bench::Median(save);
        figures.Floor = bench::Median(floor);
        figures.Compile = bench::Median(compile);
        figures.Close = bench::Median(close);
        figures.PeakMegabytes = PeakMegabytes();
        fs::remove(path);
        return figures;
    }

private:
    TOptions m_Options;
    TScratchFolder m_Scratch;
    std::unique_ptr<TMainForm> m_Form;
    std::string m_Demo;
};

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is asked for: the benchmark needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    try {
        const TOptions options = ReadOptions(argc, argv);
        std::vector<bench::TSizeFigures> results;
        {
            TBench bench(options);
            for (size_t i = 0; i < options.Sizes.size(); ++i) {
                const int runs = i < options.Runs.size() ? options.Runs[i] : options.Runs.back();
                results.push_back(bench.Measure(options.Sizes[i], runs));
            }
        }
        std::cout << bench::FormatReport(results, QUENDRAL_BENCH_BUILD_TYPE) << std::flush;
    } catch (const std::exception& error) {
        std::cerr << "quendral_bench: " << error.what() << "\n";
        return 1;
    }
    return 0;
}

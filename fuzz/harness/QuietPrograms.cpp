/*
 * Gives code that expects a desktop program what it needs to run without a screen, and moves raw
 * bytes to and from disk. The message box handler and the scratch folder sit in function-local
 * statics, so the first call creates them and later calls reuse them. The folder is removed when
 * statics are destroyed at normal exit.
 */
#include "fuzz/harness/QuietPrograms.h"

#include "platform/ui/MessageBox.h"

#include <QGuiApplication>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace fuzzharness {

namespace {

class QuietMessageBoxes : public platform::ui::MessageBoxHandler {
public:
    int Show(const std::string&, const std::string&, unsigned flags) override
    {
        return platform::ui::MessageBoxLayoutFor(flags).escapeButton;
    }
    bool RunsOnGuiThread() const override { return false; }
};

struct Scratch {
    std::string folder;
    Scratch()
    {
        std::error_code error;
        // With an error code, is_directory gives false instead of throwing, so a system without
        // /dev/shm falls back to /tmp.
        const std::string base = std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : "/tmp";
        std::string pattern = base + "/programs-fuzz-XXXXXX";
        // mkdtemp overwrites the six X in place, so pattern holds the real folder name afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern + "/";
    }
    ~Scratch()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

void EnsureQuietApplication()
{
    if (QCoreApplication::instance() == nullptr) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Qt keeps references to argc and argv for the application's lifetime, so they must
        // outlive this call.
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    static auto handlerGuard = platform::ui::InstallMessageBoxHandler(std::make_shared<QuietMessageBoxes>());
}

const std::string& ScratchFolder()
{
    static const Scratch scratch;
    return scratch.folder;
}

void PutFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string GetFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace fuzzharness

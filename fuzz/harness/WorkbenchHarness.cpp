// The workbench's readers under one environment made once per process: a copy of the shipped data
// folders (the program's own folder by default) in a temporary folder that the program path
// points into, the project manager started on it, message boxes answered without a window.

#include "fuzz/harness/FuzzCheck.h"
#include "fuzz/harness/Harnesses.h"

#include "platform/ui/MessageBox.h"
#include "workbench/config/CFileMgr.h"
#include "workbench/config/CProject.h"
#include "workbench/config/CProjectMgr.h"
#include "workbench/config/CTreeMgr.h"
#include "workbench/config/IRImport.h"
#include "workbench/config/MainFormModel.h"
#include "workbench/config/ProgramFolder.h"
#include "workbench/symbols/CLogicModule.h"

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

namespace fuzzharness {

namespace {

namespace fs = std::filesystem;

// Answers every box with its Escape button, as a user closing it would; shows nothing.
class QuietMessageBoxes : public platform::ui::MessageBoxHandler {
public:
    int Show(const std::string&, const std::string&, unsigned flags) override
    {
        return platform::ui::MessageBoxLayoutFor(flags).escapeButton;
    }
    bool RunsOnGuiThread() const override { return false; }
};

void Put(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string Get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Environment {
    std::string folder;  // ends in '/'
    std::string devLib;  // the pristine libraries, put back before every import
    std::string irLib;

    Environment()
    {
        // Text is measured with fonts, which need an application object; no display is used.
        if (QCoreApplication::instance() == nullptr) {
            ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
            static int argc = 1;
            static char name[] = "fuzz";
            static char* argv[] = {name, nullptr};
            new QGuiApplication(argc, argv);
        }
        // Where the shipped data lies: FUZZ_DATA_DIR when set, else beside this program.
        const char* given = std::getenv("FUZZ_DATA_DIR");
        const std::string shipped = given != nullptr ? std::string(given) + "/" : ProgramFolder();
        std::string pattern = (fs::temp_directory_path() / "quendral-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder = pattern + "/";
        for (const char* name : {"QuarvDB", "LogicModules", "InterModules", "IRModules", "Projects"}) {
            std::error_code error;
            fs::copy(shipped + name, folder + name, fs::copy_options::recursive, error);
        }
        fs::create_directories(folder + "Import");
        SetProgramPath(folder + "Quendral");

        static auto handlerGuard = platform::ui::InstallMessageBoxHandler(std::make_shared<QuietMessageBoxes>());
        MainForm = new TMainFormModel;
        g_pProMgr = new CProjectMgr_T;
        g_pProMgr->Init();
        devLib = Get(DataFolder() + "DevLib.txt");
        irLib = Get(DataFolder() + "IRLib.txt");
    }
    ~Environment()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Environment& Env()
{
    static Environment environment;
    return environment;
}

}  // namespace

void ProjectOpenInput(const std::uint8_t* data, std::size_t size)
{
    Environment& env = Env();
    const std::string path = env.folder + "Projects/Fuzz.QVZ";
    Put(path, data, size);
    // A fresh start each time: no save question, and the same path is read again.
    delete g_pProject;
    g_pProject = nullptr;
    if (!g_pProMgr->OpenProject(path)) {
        return;
    }
    FUZZ_CHECK(g_pProject != nullptr);
    // What opened can be written again.
    FUZZ_CHECK(g_pFileMgr->SaveProjectFile(env.folder + "Projects/FuzzSaved.QVZ"));
}

void SymbolDefinitionInput(const std::uint8_t* data, std::size_t size)
{
    Environment& env = Env();
    const std::string path = env.folder + "LogicModules/Logic9999.CMX";
    // The road an open takes: the module file's bytes, read once, are made into the symbol.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CLogicModule_T> symbol = CLogicModule_T::CreateFromText(nullptr, path, text);
    if (symbol == nullptr) {
        return;
    }
    // The copy walks every section, field and parameter the definition made.
    CLogicModule_T copy(*symbol);
    FUZZ_CHECK(copy.Inputs.size() == symbol->Inputs.size());
    FUZZ_CHECK(copy.Outputs.size() == symbol->Outputs.size());
    FUZZ_CHECK(copy.Parameters.size() == symbol->Parameters.size());
}

void LibraryTreeInput(const std::uint8_t* data, std::size_t size)
{
    Environment& env = Env();
    const std::string path = env.folder + "QuarvDB/FuzzTree.txt";
    Put(path, data, size);
    TLibraryTreeView tree;
    TPaletteControl palette;
    CTreeMgr_T manager(tree);
    manager.LoadFromFile(path, palette);
}

void IRImportInput(const std::uint8_t* data, std::size_t size)
{
    Environment& env = Env();
    // Every input starts from the shipped libraries.
    const std::string devLib = DataFolder() + "DevLib.txt";
    const std::string irLib = DataFolder() + "IRLib.txt";
    Put(devLib, reinterpret_cast<const std::uint8_t*>(env.devLib.data()), env.devLib.size());
    Put(irLib, reinterpret_cast<const std::uint8_t*>(env.irLib.data()), env.irLib.size());
    g_pProMgr->ReloadIRLibrary(irLib);

    const std::string path = env.folder + "Import/Device.cir";
    Put(path, data, size);
    TImportIRForm form;
    if (form.ImportFile(path)) {
        // An imported device is listed in the infrared library and the library still loads.
        g_pProMgr->ReloadIRLibrary(irLib);
        FUZZ_CHECK(!Get(irLib).empty());
    }
}

}  // namespace fuzzharness

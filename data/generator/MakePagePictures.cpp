// Draws the pictures Wispel and Tobrel ship into a program folder ("image/*.png") and prints the
// user guide from its HTML text to "help.pdf" there. Run by the build.

#include "data/authoring/PagePictures.h"

#include <QGuiApplication>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <program folder> <user guide .html>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    const std::string folder = argv[1];
    if (!qdata::WritePngPictures(folder, qdata::PagePictures())) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], folder.c_str());
        return 1;
    }
    std::ifstream guide(argv[2], std::ios::binary);
    const std::string html((std::istreambuf_iterator<char>(guide)), std::istreambuf_iterator<char>());
    if (!guide || html.empty()) {
        std::fprintf(stderr, "%s: cannot read the user guide %s\n", argv[0], argv[2]);
        return 1;
    }
    if (!qdata::WriteGuidePdf(html, folder + "/" + qdata::kHelpDocument)) {
        std::fprintf(stderr, "%s: cannot write %s into %s\n", argv[0], qdata::kHelpDocument, folder.c_str());
        return 1;
    }
    return 0;
}

// Draws every picture Quendral ships into a program folder: the palette and tree pictures
// ("Image/<n>.bmp") and the host pictures ("QuarvDB/Host<n>.bmp"). Run by the build.

#include "data/authoring/DataFiles.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <program folder>\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (!qdata::WritePictures(argv[1], qdata::Pictures())) {
        std::fprintf(stderr, "%s: cannot write the pictures into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

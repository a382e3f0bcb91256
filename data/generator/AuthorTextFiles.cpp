// Writes the shipped definition, card, host and library files into a folder: run it on data/
// after changing the tables in data/authoring, then commit the files it changed. The data tests
// compare the committed files with the tables byte for byte.

#include "data/authoring/DataFiles.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    if (!qdata::WriteTextFiles(argv[1], qdata::TextFiles())) {
        std::fprintf(stderr, "%s: cannot write the files into %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}

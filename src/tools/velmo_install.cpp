// Lays out a program folder: DB/velmo.db from the schema and velmo.INI with its defaults, each
// when missing, Log/, Export/, Import/.
#include "core/install.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmo-install PROGRAM_FOLDER\n");
        return 2;
    }
    QString error;
    if (!installProgramFolder(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "velmo-install: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}

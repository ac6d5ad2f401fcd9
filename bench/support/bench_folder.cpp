/*
 * Builds the folder first, then sets app_dir and dm, and opens the database last. dm keeps
 * pointing at the caller's data, so the caller must reset it before data goes away.
 */
#include "support/bench_folder.h"

#include "core/VELMO_dm.h"
#include "core/install.h"
#include "core/settings.h"

#include <QTemporaryDir>

#include <cstdio>

bool openBenchFolder(QTemporaryDir &dir, Tdm &data)
{
    QString error;
    if (!dir.isValid() || !installProgramFolder(dir.path(), &error)) {
        std::fprintf(stderr, "cannot lay out a program folder: %s\n", qPrintable(error));
        return false;
    }
    app_dir = dir.path() + QLatin1Char('/');
    dm = &data;
    if (!dm->openDatabase(databaseFile(), &error)) {
        std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

#include "imports/import_unit.h"

#include "core/cp932_line_reader.h"
#include "core/msgbox.h"
#include "core/sql_transaction.h"

int finishImport(Cp932LineReader &reader, SqlTransaction &unit, const QString &path)
{
    reader.close();
    // Rows of a file that could not be read to its end are not kept.
    if (reader.failed()) {
        unit.rollback();
        msgBox(Cp932LineReader::readFailedText(path));
        return kImportFileFailed;
    }
    return commitUnit(unit) ? kImportDone : kImportFailed;
}

#pragma once

#include <QStringList>

// Splits one line of a CSV file into at most `maxFields` values, from the
// left; the rest of the line is dropped. A value that begins with a double
// quote runs to the next double quote followed by "," or by the end of the
// line, and loses its enclosing quotes; any other value runs to the next ",".
// Two double quotes in a row stand for one. An empty line has no values.
QStringList splitCsvFields(const QString &line, int maxFields);

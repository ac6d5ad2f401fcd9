#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <vector>

// Splits one line of a CSV file into at most `maxFields` values, from the
// left; the rest of the line is dropped. A value that begins with a double
// quote runs to the next double quote followed by "," or by the end of the
// line, and loses its enclosing quotes; any other value runs to the next ",".
// Two double quotes in a row stand for one. An empty line has no values.
QStringList splitCsvFields(const QString &line, int maxFields);

// The same for a line of UTF-8 text, without a string for each value: the
// values are views into `line` or, for a value with doubled quotes, into
// `scratch`, and stay valid while both do.
void splitCsvFields(QByteArrayView line, int maxFields, std::vector<QByteArrayView> *values, QByteArray *scratch);

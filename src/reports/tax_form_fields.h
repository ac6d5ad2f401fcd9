#pragma once

#include <QStringList>

// The value fields that the filling of form 1, 2 or 3 writes: a layout of
// that form must hold each of them. Empty for any other number.
QStringList taxFormFields(int form);

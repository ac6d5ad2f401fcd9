#pragma once

#include <QString>

// The address of the program's own web site (no trailing "/"). It is a
// reserved address: no such site exists yet.
inline QString siteAddress()
{
    return QStringLiteral("https://velmo.example");
}

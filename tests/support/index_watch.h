#pragma once

#include <QStringList>

#include <sqlite3.h>

// The indexes built on a connection, seen by its authorizer (a run builds
// one only once it has dropped it), and whether it lets a CREATE INDEX
// through. Installed with sqlite3_set_authorizer(db, &IndexWatch::check, &watch).
struct IndexWatch {
    QStringList rebuilt;
    bool refuseCreate = false;

    static int check(void *self, int action, const char *name, const char *, const char *, const char *)
    {
        auto *watch = static_cast<IndexWatch *>(self);
        if (action != SQLITE_CREATE_INDEX)
            return SQLITE_OK;
        watch->rebuilt << QString::fromUtf8(name);
        return watch->refuseCreate ? SQLITE_DENY : SQLITE_OK;
    }
};

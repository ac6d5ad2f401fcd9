#pragma once

#include <QIcon>
#include <QString>

// The pictures of the commands that have a toolbar button, drawn at run time
// (the menu item shows the same picture as its button). The name is the
// command's short name: "import", "trd", "stockp_upd", "stockp_inetupd",
// "ptflo", "prpty_stat", "statistics", "web". An unknown name gives an empty icon.
QIcon commandIcon(const QString &name);

// The program's own picture, the icon of every window.
QIcon programIcon();

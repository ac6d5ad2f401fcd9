#pragma once

class QTemporaryDir;
class Tdm;

// Lays out a program folder in `dir` with a database from the schema and
// opens it in `data`, which becomes `dm`; `app_dir` points at the folder.
// Says why on stderr and returns false when either step fails.
bool openBenchFolder(QTemporaryDir &dir, Tdm &data);

#include "core/settings_file.h"

#include "core/msgbox.h"
#include "core/settings.h"
#include "platform/ini_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QList>

#include <functional>

namespace {

// One key of the file, in file order, with the value it holds and its default.
struct Key {
    const char *section;
    const char *key;
    int MainGeometry::*window = nullptr; // a key of the main window
    int *number = nullptr;               // an integer global
    QString *text = nullptr;             // a text global
    int numberFallback = 0;
    const char *textFallback = nullptr; // null for the folders, whose defaults lie in the program folder
};

const QList<Key> &iniKeys()
{
    static const QList<Key> keys = {
        {"WINDOW", "LEFT", &MainGeometry::left, nullptr, nullptr, 0},
        {"WINDOW", "TOP", &MainGeometry::top, nullptr, nullptr, 0},
        {"WINDOW", "WIDTH", &MainGeometry::width, nullptr, nullptr, 640},
        {"WINDOW", "HEIGHT", &MainGeometry::height, nullptr, nullptr, 480},
        {"DIR", "EXPORT", nullptr, nullptr, &ini_dir_export},
        {"DIR", "IMPORT", nullptr, nullptr, &ini_dir_import},
        {"TRD", "LEFT", nullptr, &ini_trd_left, nullptr, 0},
        {"TRD", "TOP", nullptr, &ini_trd_top, nullptr, 0},
        {"TRD", "WIDTH", nullptr, &ini_trd_width, nullptr, 640},
        {"TRD", "HEIGHT", nullptr, &ini_trd_height, nullptr, 480},
        {"WEB", "LEFT", nullptr, &ini_web_left, nullptr, 0},
        {"WEB", "TOP", nullptr, &ini_web_top, nullptr, 0},
        {"WEB", "WIDTH", nullptr, &ini_web_width, nullptr, 640},
        {"WEB", "HEIGHT", nullptr, &ini_web_height, nullptr, 480},
        {"WEB", "AUTOUPDF", nullptr, nullptr, &ini_web_autoupdf, 0, "0"},
        {"WEB", "AUTOUPDTM", nullptr, &ini_web_autoupdtm, nullptr, 60},
        {"STOCKP", "STARTF", nullptr, nullptr, &ini_stockp_startf, 0, "0"},
        {"STOCKP", "DOMHOST", nullptr, nullptr, &ini_stockp_domhost, 0, ""},
        {"STOCKP", "USHOST", nullptr, nullptr, &ini_stockp_ushost, 0, ""},
        {"IMPORT", "OVERF", nullptr, nullptr, &ini_import_overf, 0, "0"},
        {"PTFLO", "LEFT", nullptr, &ini_ptflo_left, nullptr, 0},
        {"PTFLO", "TOP", nullptr, &ini_ptflo_top, nullptr, 0},
        {"PTFLO", "WIDTH", nullptr, &ini_ptflo_width, nullptr, 800},
        {"PTFLO", "HEIGHT", nullptr, &ini_ptflo_height, nullptr, 600},
        {"PTFLO", "AUTOUPDF", nullptr, nullptr, &ini_ptflo_autoupdf, 0, "0"},
        {"PTFLO", "AUTOUPDTM", nullptr, &ini_ptflo_autoupdtm, nullptr, 5},
    };
    return keys;
}

// The default of a text key; `programDir` ends in "/".
QString textFallback(const Key &k, const QString &programDir)
{
    if (k.text == &ini_dir_export)
        return programDir + QStringLiteral("Export/");
    if (k.text == &ini_dir_import)
        return programDir + QStringLiteral("Import/");
    return QLatin1String(k.textFallback);
}

QString defaultOf(const Key &k, const QString &programDir)
{
    return k.text ? textFallback(k, programDir) : QString::number(k.numberFallback);
}

// Every key in file order with the value `valueOf` gives it, written into
// the file, whose other lines (unknown keys, comments) stay.
bool writeIniFile(const QString &path, const std::function<QString(const Key &)> &valueOf, QString *error)
{
    IniFile ini(path);
    for (const Key &k : iniKeys())
        ini.writeString(QLatin1String(k.section), QLatin1String(k.key), valueOf(k));
    return ini.save(error);
}

} // namespace

QString settingsIniFile()
{
    const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    return app_dir + base + QStringLiteral(".INI");
}

MainGeometry loadIniSettings()
{
    const IniFile ini(settingsIniFile());
    MainGeometry g;
    for (const Key &k : iniKeys()) {
        const QString section = QLatin1String(k.section);
        const QString key = QLatin1String(k.key);
        if (k.window)
            g.*k.window = ini.readInteger(section, key, k.numberFallback);
        else if (k.number)
            *k.number = ini.readInteger(section, key, k.numberFallback);
        else
            *k.text = ini.readString(section, key, textFallback(k, app_dir));
    }
    return g;
}

bool saveIniSettings(const MainGeometry &g)
{
    const QString path = settingsIniFile();
    QString error;
    const bool saved = writeIniFile(
        path,
        [&g](const Key &k) {
            if (k.window)
                return QString::number(g.*k.window);
            return k.number ? QString::number(*k.number) : *k.text;
        },
        &error);
    if (!saved)
        msgBox(QStringLiteral("設定ファイルを保存できません！\n") + QDir::toNativeSeparators(path) + QLatin1Char('\n')
               + error);
    return saved;
}

bool installIniSettings(const QString &programDir, QString *error)
{
    // The file of the program "velmo"; the hosts of the quote pages are set
    // in it by hand, so a file that is there is never replaced.
    const QString dir = QDir(programDir).absolutePath() + QLatin1Char('/');
    const QString path = dir + QStringLiteral("velmo.INI");
    if (QFileInfo::exists(path))
        return true;
    QString why;
    if (writeIniFile(path, [&dir](const Key &k) { return defaultOf(k, dir); }, &why))
        return true;
    if (error)
        *error = QStringLiteral("cannot write ") + path + QStringLiteral(": ") + why;
    return false;
}

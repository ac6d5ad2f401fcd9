#pragma once

#include "support/test_env.h"

#include "core/VELMO_dm.h"

#include "shell/VELMO_main.h"

#include <memory>

#include <QStringList>

// A program folder with the main window created as the entry point does
// (stage 1, commands off), the settings globals back at their initial values,
// and one log of the status texts and messages in the order they came.
class ShellTest : public ProgramFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the INI file of the program folder from lines (joined with CR LF).
    void writeIni(const QStringList &lines);
    QByteArray iniBytes() const;
    // "status:<text>" and "msg:<text>" entries, plus whatever a test appends.
    QStringList events;

    std::unique_ptr<Tf_main> window;
};

// Puts every settings global back to its value before the start-up.
void resetSettingsGlobals();

/*
 * Gives each test its own settings file, Zolvane.ini in a QTemporaryDir that is removed with the
 * fixture, and sets the settings globals to fixed values. SetUp points CConfig at the file,
 * TearDown clears the path and resets the globals, and FileText lets a test read back what was
 * written.
 */
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <string>

#include "settings/CConfig.h"
#include "settings/Settings.h"

// The eight settings at their defaults and the settings file in a fresh folder; both restored after.
class SettingsFixture : public testing::Test {
protected:
    void SetUp() override {
        // The folder must exist before a path inside it is handed to CConfig.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Zolvane.ini"));
        CConfig::SetConfigPath(path.toStdString());
        SetDefaults();
    }
    void TearDown() override {
        // Cleared before dir is destroyed, so CConfig keeps no path into a removed folder.
        CConfig::SetConfigPath({});
        SetDefaults();
    }
    // Static, so SetUp and TearDown apply the same list.
    static void SetDefaults() {
        PlaySpeed = 2;
        AlwaysHint = true;
        MinimizeToTray = false;
        AlwaysOnTop = true;
        AlwaysPlayAgain = true;
        PlayTime = 6;
        PlaySoundOnStart2 = false;
        SoundFile = "Zolvane.wav";
    }

    QByteArray FileText() const {
        QFile file(path);
        // An absent or unreadable file reads as empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// A program killed while it saves its settings leaves the file of the last complete save.
#include "tests/tarvel/dialogs/RegistryGeneration.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using platform::RegistryKey;

namespace {

QString FileOf(int round) {
    return qEnvironmentVariable("XDG_CONFIG_HOME") + "/Velkor.0/Kill" + QString::number(round) +
           ".conf";
}

// The generation every value of the file belongs to, or 0 when the file does not parse or
// mixes saves. Read without the key, which would empty a damaged file.
std::uint32_t GenerationIn(const QString& file) {
    QSettings settings(file, QSettings::IniFormat);
    if (settings.allKeys().size() != kGenerationTexts + 2 ||
        settings.status() != QSettings::NoError)
        return 0;
    const QString number = settings.value("Generation").toString();
    if (!number.startsWith("dword:"))
        return 0;
    bool ok = false;
    const std::uint32_t generation = number.sliced(6).toUInt(&ok);
    const QByteArray bytes(reinterpret_cast<const char*>(GenerationBytes(generation).data()), 256);
    ok = ok && settings.value("Bytes").toString() == "hex:" + bytes.toHex();
    for (int i = 0; i < kGenerationTexts; ++i)
        ok = ok && settings.value("name" + QString::number(i)).toString() ==
                       "sz:" + QString::fromStdString(GenerationText(generation, i));
    return ok ? generation : 0;
}

TEST(RegistryKillTest, AKilledSaveLeavesTheOldOrTheNewSettings) {
    constexpr int kRounds = 40;
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int killedWhileSaving = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string path = "Software\\Velkor.0\\Kill" + std::to_string(round);
        QProcess writer;
        writer.start(REGISTRY_WRITER, {QString::fromStdString(path)});
        ASSERT_TRUE(writer.waitForReadyRead(20000));
        ASSERT_EQ(writer.readLine(), "ready\n");
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        writer.kill(); // SIGKILL
        ASSERT_TRUE(writer.waitForFinished(20000));
        ASSERT_EQ(writer.exitStatus(), QProcess::CrashExit);

        EXPECT_GE(GenerationIn(FileOf(round)), 1u);
        // A lock left behind means the writer died while saving. One killed between making
        // its lock and writing its id in it leaves it empty, which counts as stale only
        // 30 s later: the next save would wait for that, so the lock is made older.
        QFile lock(FileOf(round) + ".lock");
        if (lock.exists()) {
            ++killedWhileSaving;
            ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
            ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                         QFileDevice::FileModificationTime));
            lock.close();
        }
        // The next program saves over it, whatever lock the killed one left.
        auto key = RegistryKey::Open(path);
        ASSERT_TRUE(key);
        ASSERT_TRUE(WriteGeneration(key.get(), 1000) && key->Flush());
        key.reset();
        EXPECT_EQ(GenerationIn(FileOf(round)), 1000u);
    }
    RecordProperty("KilledWhileSaving", killedWhileSaving);
    std::printf("killed while saving: %d of %d\n", killedWhileSaving, kRounds);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings files of the Qt build: where they are, what they hold, and what a damaged or
// impossible file gives. The test main points XDG_CONFIG_HOME at a folder of its own.
#include "platform/qt/QtRegistryKey.h"
#include "tarvel/dialogs/Registry.h"
#include "tests/tarvel/dialogs/RegistryContract.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <optional>
#include <random>
#include <sys/stat.h>

using platform::E_FAIL;
using platform::RegistryKey;
using platform::S_OK;

namespace {

INSTANTIATE_TEST_SUITE_P(Qt, RegistryContractTest,
                         ::testing::Values(RegistryBackend{"Qt", RegistryKey::Open}),
                         [](const auto& info) { return std::string(info.param.name); });

QString ConfigHome() {
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

// The file of a key "Software\\Velkor.0\\...".
QString FileOf(const std::string& path) {
    const std::string prefix = "Software\\Velkor.0\\";
    QString subkeys = QString::fromStdString(path.substr(prefix.size()));
    return ConfigHome() + "/Velkor.0/" + subkeys.replace(u'\\', u'/') + ".conf";
}

void PutFile(const QString& file, const QByteArray& bytes) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

TEST(QtRegistryTest, EachKeyIsAReadableIniFileOfItsOwn) {
    const std::uint8_t placement[3] = {0x00, 0xFF, 0x10};
    {
        auto comp = RegistryKey::Open("Software\\Velkor.0\\Comp");
        auto net = RegistryKey::Open("Software\\Velkor.0\\Net");
        ASSERT_TRUE(comp && net);
        ASSERT_EQ(Util_WriteIntRegKey(comp.get(), "RateGame", 750), S_OK);
        ASSERT_EQ(Util_WriteStringRegKey(comp.get(), "UserName", "Товарищч"), S_OK);
        ASSERT_EQ(DXUtil_WriteBinaryRegKey(comp.get(), "Placement", placement, 3), S_OK);
        ASSERT_EQ(Util_WriteBoolRegKey(net.get(), "ChatVisible", 1), S_OK);
    }
    QSettings comp(ConfigHome() + "/Velkor.0/Comp.conf", QSettings::IniFormat);
    EXPECT_EQ(comp.status(), QSettings::NoError);
    EXPECT_EQ(comp.allKeys(), QStringList({"Placement", "RateGame", "UserName"}));
    EXPECT_EQ(comp.value("RateGame"), "dword:750");
    EXPECT_EQ(comp.value("UserName"), "sz:Товарищч");
    EXPECT_EQ(comp.value("Placement"), "hex:00ff10");
    QSettings net(ConfigHome() + "/Velkor.0/Net.conf", QSettings::IniFormat);
    EXPECT_EQ(net.allKeys(), QStringList({"ChatVisible"}));
    EXPECT_EQ(net.value("ChatVisible"), "dword:1");
}

struct DamagedCase {
    const char* what;
    QByteArray bytes;
    std::optional<std::uint32_t> amount; // what "AmountMoney" reads as, if anything
    bool setAside;                       // the file does not parse: it is moved aside
    QStringList keysAfterWrite;          // in the file once "Sound" was written
};

QByteArray Garbage() {
    std::mt19937 random(7);
    QByteArray bytes(4096, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

QByteArray ReadAll(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A file that does not parse keeps every value that can be read; the file as it was is kept
// beside it and that is said once. Values of no known form give their defaults.
TEST(QtRegistryTest, DamagedFilesKeepWhatCanBeReadAndAreSetAside) {
    const QStringList soundAndAmount = {"AmountMoney", "Sound", "UserName"};
    const QByteArray values = "AmountMoney=dword:200\nUserName=sz:Оля\n";
    const DamagedCase kCases[] = {
        {"garbage bytes", Garbage(), std::nullopt, true, {}},
        {"empty", "", std::nullopt, false, {"Sound"}},
        {"a comment", "# by hand\n[General]\n" + values, 200u, true, soundAndAmount},
        {"a line without =", "[General]\nAmountMoney=dword:200\nstray\nUserName=sz:Оля\n", 200u,
         true, soundAndAmount},
        {"half an INI", "[General]\n" + values + "RateGa", 200u, true, soundAndAmount},
        {"a section cut in two", "[General]\n" + values + "[Gen", 200u, true, soundAndAmount},
        {"a byte-order mark", "\xEF\xBB\xBF[General]\n" + values, 200u, true, soundAndAmount},
        {"old Mac line ends", "[General]\rAmountMoney=dword:200\rstray\rUserName=sz:Оля\r", 200u,
         true, soundAndAmount},
        {"values of no known form",
         "[General]\nAmountMoney=dword:2x\nRateGame=750\nBlob=hex:abc\nList=sz:a, b\n"
         "Big=dword:4294967296\nSigned=dword:-1\nBytes=@ByteArray(abcd)\n",
         std::nullopt,
         false,
         {"AmountMoney", "Big", "Blob", "Bytes", "List", "RateGame", "Signed", "Sound"}},
        {"Windows line ends",
         "[General]\r\nAmountMoney=dword:200\r\n",
         200u,
         false,
         {"AmountMoney", "Sound"}},
    };
    int index = 0;
    for (const DamagedCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = TestKeyPath(std::to_string(index++));
        const QString file = FileOf(path);
        PutFile(file, c.bytes);
        ::testing::internal::CaptureStderr();
        for (int open = 0; open < 2; ++open) {
            auto key = RegistryKey::Open(path);
            ASSERT_TRUE(key);
            std::uint32_t amount = 0;
            EXPECT_EQ(Util_ReadIntRegKey(key.get(), "AmountMoney", &amount, 100),
                      c.amount ? S_OK : E_FAIL);
            EXPECT_EQ(amount, c.amount.value_or(100));
            for (const char* name : {"RateGame", "Big", "Signed"}) {
                std::uint32_t number = 0;
                EXPECT_EQ(Util_ReadIntRegKey(key.get(), name, &number, 5), E_FAIL) << name;
            }
            std::uint8_t blob[2] = {};
            EXPECT_EQ(DXUtil_ReadBinaryRegKey(key.get(), "Blob", blob, 2, nullptr), E_FAIL);
            EXPECT_EQ(DXUtil_ReadBinaryRegKey(key.get(), "Bytes", blob, 2, nullptr), E_FAIL);
            char text[32];
            EXPECT_EQ(Util_ReadStringRegKeyCch(key.get(), "List", text, 32, ""), E_FAIL);
            ASSERT_EQ(Util_WriteBoolRegKey(key.get(), "Sound", 1), S_OK);
        }
        const QString said = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(said.count(file + ".bad"), c.setAside ? 1 : 0) << said.toStdString();
        EXPECT_EQ(QFileInfo::exists(file + ".bad"), c.setAside);
        if (c.setAside) {
            EXPECT_EQ(ReadAll(file + ".bad"), c.bytes);
        }
        QSettings settings(file, QSettings::IniFormat);
        QStringList keys = settings.allKeys();
        EXPECT_EQ(settings.status(), QSettings::NoError);
        EXPECT_EQ(settings.value("Sound"), "dword:1");
        if (c.keysAfterWrite.isEmpty()) { // garbage: whatever parsed, and the value written
            EXPECT_TRUE(keys.contains("Sound"));
        } else {
            EXPECT_EQ(keys, c.keysAfterWrite);
        }
        if (keys.contains("UserName")) {
            EXPECT_EQ(settings.value("UserName"), "sz:Оля");
        }
    }
}

// A lock that cannot be taken (a folder in its place, or one left behind that cannot be
// removed) fails the save after the wait, and the program goes on.
TEST(QtRegistryTest, ALockThatCannotBeTakenFailsTheSave) {
    const auto wait = platform::qt::QtRegistryKey::lockWait;
    platform::qt::QtRegistryKey::lockWait = std::chrono::milliseconds(50);
    const std::string path = TestKeyPath();
    const QString file = FileOf(path);
    PutFile(file, "[General]\nAmountMoney=dword:200\n");
    ASSERT_TRUE(QDir().mkpath(file + ".lock"));
    {
        auto key = RegistryKey::Open(path);
        ASSERT_TRUE(key);
        std::uint32_t amount = 0;
        EXPECT_EQ(Util_ReadIntRegKey(key.get(), "AmountMoney", &amount, 100), S_OK);
        EXPECT_EQ(amount, 200u);
        ASSERT_EQ(Util_WriteIntRegKey(key.get(), "AmountMoney", 300), S_OK);
        EXPECT_FALSE(key->Flush());
    } // closing does not wait again
    // A damaged file is then not set aside: it stays as it was, and the key does not open.
    PutFile(file, "stray\n[General]\nAmountMoney=dword:200\n");
    EXPECT_FALSE(RegistryKey::Open(path));
    EXPECT_FALSE(QFileInfo::exists(file + ".bad"));
    ASSERT_TRUE(QDir(file + ".lock").removeRecursively());
    {
        auto key = RegistryKey::Open(path);
        ASSERT_TRUE(key);
        ASSERT_EQ(Util_WriteIntRegKey(key.get(), "AmountMoney", 300), S_OK);
        EXPECT_TRUE(key->Flush());
    }
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("AmountMoney"), "dword:300");
    platform::qt::QtRegistryKey::lockWait = wait;
}

// Something other than a file where the settings belong, or no folder for them: the key
// does not open, every read gives its default, and nothing blocks or is removed.
TEST(QtRegistryTest, SettingsThatCannotBeKeptDoNotOpen) {
    const std::string folderPath = TestKeyPath("_folder");
    ASSERT_TRUE(QDir().mkpath(FileOf(folderPath)));
    const std::string pipePath = TestKeyPath("_pipe");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(FileOf(pipePath)).path()));
    ASSERT_EQ(mkfifo(QFile::encodeName(FileOf(pipePath)).constData(), 0600), 0);
    const std::string underFilePath = TestKeyPath("_file\\Comp");
    PutFile(QFileInfo(FileOf(underFilePath)).path(), "");
    for (const std::string& path : {folderPath, pipePath, underFilePath}) {
        SCOPED_TRACE(path);
        auto key = RegistryKey::Open(path);
        EXPECT_FALSE(key);
        std::uint32_t value = 0;
        EXPECT_EQ(Util_ReadIntRegKey(key.get(), "RateGame", &value, 750), E_FAIL);
        EXPECT_EQ(value, 750u);
    }
    EXPECT_TRUE(QFileInfo(FileOf(folderPath)).isDir());

    // A configuration folder that is a file.
    const QByteArray home = qgetenv("XDG_CONFIG_HOME");
    const QTemporaryDir scratch;
    PutFile(scratch.filePath("config"), "");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath("config")));
    EXPECT_FALSE(RegistryKey::Open("Software\\Velkor.0\\Comp"));
    qputenv("XDG_CONFIG_HOME", home);
    EXPECT_TRUE(RegistryKey::Open("Software\\Velkor.0\\Comp"));
}

TEST(QtRegistryTest, AFailedSaveIsReported) {
    const std::string path = TestKeyPath("\\Comp");
    auto key = RegistryKey::Open(path);
    ASSERT_TRUE(key);
    ASSERT_EQ(Util_WriteIntRegKey(key.get(), "RateGame", 200), S_OK);
    // The key's folder becomes a file before the key is saved.
    const QString folder = QFileInfo(FileOf(path)).path();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    PutFile(folder, "");
    EXPECT_FALSE(key->Flush());
    EXPECT_EQ(Util_WriteIntRegKey(key.get(), "RateGame", 300), E_FAIL);
}

} // namespace

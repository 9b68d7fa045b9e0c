// The settings files of the Qt build: where they are, what they hold, and what a damaged or
// impossible file gives. The test main points XDG_CONFIG_HOME at a folder of its own.
#include "tarvel/dialogs/Registry.h"
#include "tests/tarvel/dialogs/RegistryContract.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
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
    QStringList keysAfterWrite;          // in the file once "Sound" was written
};

QByteArray Garbage() {
    std::mt19937 random(7);
    QByteArray bytes(4096, '\0');
    for (char& b : bytes)
        b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A damaged file gives the defaults, and the next save leaves a clean file that holds only
// what the program wrote.
TEST(QtRegistryTest, DamagedFilesGiveDefaultsAndAreReplacedCleanly) {
    const QStringList justSound = {"Sound"};
    const DamagedCase kCases[] = {
        {"garbage bytes", Garbage(), std::nullopt, justSound},
        {"zero bytes", QByteArray(64, '\0'), std::nullopt, justSound},
        {"empty", "", std::nullopt, justSound},
        {"half an INI", "[General]\nAmountMoney=dword:200\nRateGa", std::nullopt, justSound},
        {"a section cut in two", "[General]\nAmountMoney=dword:200\n[Gen", std::nullopt, justSound},
        {"values of no known form",
         "[General]\nAmountMoney=dword:2x\nRateGame=750\nBlob=hex:abc\nList=sz:a, b\n"
         "Big=dword:4294967296\nSigned=dword:-1\nBytes=@ByteArray(abcd)\n",
         std::nullopt,
         {"AmountMoney", "Big", "Blob", "Bytes", "List", "RateGame", "Signed", "Sound"}},
        {"Windows line ends",
         "[General]\r\nAmountMoney=dword:200\r\n",
         200u,
         {"AmountMoney", "Sound"}},
    };
    int index = 0;
    for (const DamagedCase& c : kCases) {
        SCOPED_TRACE(c.what);
        const std::string path = TestKeyPath(std::to_string(index++));
        PutFile(FileOf(path), c.bytes);
        {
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
        QSettings file(FileOf(path), QSettings::IniFormat);
        EXPECT_EQ(file.status(), QSettings::NoError);
        EXPECT_EQ(file.allKeys(), c.keysAfterWrite);
        EXPECT_EQ(file.status(), QSettings::NoError);
        EXPECT_EQ(file.value("Sound"), "dword:1");
    }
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

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtRegistryKey.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>
#include <span>

namespace platform {

std::unique_ptr<RegistryKey> RegistryKey::Open(std::string_view path) {
    return qt::QtRegistryKey::Open(path);
}

namespace qt {
namespace {

const QString kNumber = QStringLiteral("dword:");
const QString kText = QStringLiteral("sz:");
const QString kBinary = QStringLiteral("hex:");

QString Encode(const RegistryValue& value) {
    if (const auto* number = std::get_if<std::uint32_t>(&value))
        return kNumber + QString::number(*number);
    if (const auto* text = std::get_if<std::string>(&value))
        return kText + QString::fromStdString(*text);
    const auto& bytes = std::get<std::vector<std::uint8_t>>(value);
    QByteArray data(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return kBinary + QString::fromLatin1(data.toHex());
}

bool AllOf(QStringView text, bool (*test)(char16_t)) {
    return std::all_of(text.begin(), text.end(), [test](QChar c) { return test(c.unicode()); });
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

std::optional<RegistryValue> DecodeNumber(QStringView digits) {
    bool ok = false;
    qulonglong number = digits.toULongLong(&ok);
    if (digits.isEmpty() || digits.size() > 10 || !AllOf(digits, IsDigit) || !ok ||
        number > 0xFFFFFFFFu)
        return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

std::optional<RegistryValue> DecodeBinary(QStringView hex) {
    if (hex.size() % 2 != 0 || !AllOf(hex, IsHexDigit))
        return std::nullopt;
    QByteArray data = QByteArray::fromHex(hex.toLatin1());
    return std::vector<std::uint8_t>(data.begin(), data.end());
}

// Only plain texts are values: the file may hold anything an editor put there.
std::optional<RegistryValue> Decode(const QVariant& stored) {
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString text = stored.toString();
    if (text.startsWith(kNumber))
        return DecodeNumber(QStringView(text).sliced(kNumber.size()));
    if (text.startsWith(kText))
        return text.sliced(kText.size()).toStdString();
    if (text.startsWith(kBinary))
        return DecodeBinary(QStringView(text).sliced(kBinary.size()));
    return std::nullopt;
}

QString FileOf(const std::vector<std::string>& subkeys) {
    QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    for (const std::string& part : subkeys)
        file += u'/' + QString::fromStdString(part);
    return file + QStringLiteral(".conf");
}

// Each problem is told once a run, however often the key is opened.
void SayOnce(const QString& message) {
    static std::mutex mutex;
    static std::set<QString> said;
    const std::lock_guard lock(mutex);
    if (said.insert(message).second)
        std::fprintf(stderr, "%s\n", qUtf8Printable(message));
}

// The unsaved changes of a file, shared by the keys open on it.
std::shared_ptr<QtRegistryKey::Changes> ChangesOf(const QString& file) {
    static std::mutex mutex;
    static std::map<QString, std::weak_ptr<QtRegistryKey::Changes>> open;
    const std::lock_guard lock(mutex);
    std::shared_ptr<QtRegistryKey::Changes> changes = open[file].lock();
    if (!changes) {
        changes = std::make_shared<QtRegistryKey::Changes>();
        open[file] = changes;
    }
    return changes;
}

// The store waits for its lock without end; a lock that cannot be had in time fails the save
// first. It is let go at once, as the store takes it again to write.
bool LockCanBeTaken(const QString& file) {
    QLockFile lock(file + QStringLiteral(".lock"));
    if (!lock.tryLock(QtRegistryKey::lockWait)) {
        SayOnce(QStringLiteral("%1.lock cannot be taken: the settings are not saved").arg(file));
        return false;
    }
    lock.unlock();
    return true;
}

std::unique_ptr<QSettings> ReadStore(const QString& file) {
    auto store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    store->allKeys(); // parses every section: a broken line is noticed only then
    return store;
}

// The settings parser is the judge of what it reads: a file of these lines is parsed beside
// the settings.
bool Parses(const QString& folder, const QByteArray& text) {
    QTemporaryFile file(folder + QStringLiteral("/.parse-XXXXXX.conf"));
    if (!file.open() || file.write(text) != text.size() || !file.flush())
        return false;
    return ReadStore(file.fileName())->status() == QSettings::NoError;
}

QByteArray Joined(std::span<const QByteArray> lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + '\n';
    return text;
}

// Halves that parse are kept whole, so a file with one stray line costs a few parses.
void KeepParsing(const QString& folder, std::span<const QByteArray> lines, QByteArray& kept) {
    const QByteArray text = Joined(lines);
    if (lines.empty() || Parses(folder, text)) {
        kept += text;
        return;
    }
    if (lines.size() == 1)
        return;
    const std::size_t half = lines.size() / 2;
    KeepParsing(folder, lines.first(half), kept);
    KeepParsing(folder, lines.subspan(half), kept);
}

// Larger than any file of settings: it is set aside whole, not searched line by line.
constexpr qint64 kMaxSearchedBytes = qint64{64} * 1024;

// The lines of a file that did not parse that still parse, together.
QByteArray ReadableLines(const QString& folder, QByteArray bytes) {
    if (bytes.size() > kMaxSearchedBytes)
        return {};
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    bytes.replace("\r\n", "\n").replace('\r', '\n');
    const QList<QByteArray> lines = bytes.split('\n');
    QByteArray kept;
    KeepParsing(folder, lines, kept);
    return Parses(folder, kept) ? kept : QByteArray();
}

// The file is written again with what can be read; the original is kept beside it.
bool SetAside(const QString& file) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray kept = ReadableLines(QFileInfo(file).path(), in.readAll());
    in.close();
    QLockFile lock(file + QStringLiteral(".lock"));
    const QString aside = file + QStringLiteral(".bad");
    if (!lock.tryLock(QtRegistryKey::lockWait) || (QFile::exists(aside) && !QFile::remove(aside)) ||
        !QFile::rename(file, aside))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(kept) != kept.size() || !out.commit())
        return false;
    SayOnce(QStringLiteral("%1 had lines that cannot be read: the values that can are kept, "
                           "the file as it was is %2")
                .arg(file, aside));
    return true;
}

// Null when the file is no settings file or cannot be read and written.
std::unique_ptr<QSettings> OpenStore(const QString& file) {
    // Reading a pipe would block, and a folder is no settings.
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return nullptr;
    std::unique_ptr<QSettings> store = ReadStore(file);
    // A store's error status never clears: a fresh one reads the file written again.
    if (store->status() == QSettings::FormatError) {
        store.reset();
        if (!SetAside(file))
            return nullptr;
        store = ReadStore(file);
    }
    if (store->status() != QSettings::NoError || !store->isWritable())
        return nullptr;
    return store;
}

} // namespace

std::chrono::milliseconds QtRegistryKey::lockWait{3000};

std::unique_ptr<QtRegistryKey> QtRegistryKey::Open(std::string_view path) {
    std::vector<std::string> subkeys = Subkeys(path);
    if (subkeys.empty())
        return nullptr;
    const QString file = FileOf(subkeys);
    std::unique_ptr<QSettings> store = OpenStore(file);
    if (!store) {
        SayOnce(QStringLiteral("%1 cannot be read and written: the settings are the defaults "
                               "and are not saved")
                    .arg(file));
        return nullptr;
    }
    return std::unique_ptr<QtRegistryKey>(
        new QtRegistryKey(file, std::move(store), ChangesOf(file)));
}

QtRegistryKey::QtRegistryKey(QString file, std::unique_ptr<QSettings> store,
                             std::shared_ptr<Changes> changes)
    : file_(std::move(file)), store_(std::move(store)), changes_(std::move(changes)) {}

QtRegistryKey::~QtRegistryKey() {
    Flush();
}

std::optional<RegistryValue> QtRegistryKey::Read(const std::string& name) const {
    if (!IsValueName(name))
        return std::nullopt;
    const QString key = QString::fromStdString(name);
    if (const auto changed = changes_->find(key); changed != changes_->end())
        return changed->second ? Decode(*changed->second) : std::nullopt;
    return Decode(store_->value(key));
}

bool QtRegistryKey::Write(const std::string& name, const RegistryValue& value) {
    if (!IsValueName(name) || saveFailed_)
        return false;
    (*changes_)[QString::fromStdString(name)] = Encode(value);
    return true;
}

bool QtRegistryKey::Delete(const std::string& name) {
    if (!IsValueName(name) || !Read(name))
        return false;
    (*changes_)[QString::fromStdString(name)] = std::nullopt;
    return true;
}

bool QtRegistryKey::Flush() {
    if (saveFailed_)
        return false;
    if (changes_->empty())
        return true;
    if (!LockCanBeTaken(file_)) {
        saveFailed_ = true;
        return false;
    }
    QSettings writer(file_, QSettings::IniFormat);
    for (const auto& [name, value] : *changes_) {
        if (value)
            writer.setValue(name, *value);
        else
            writer.remove(name);
    }
    writer.sync();
    saveFailed_ = writer.status() != QSettings::NoError;
    if (!saveFailed_)
        changes_->clear();
    return !saveFailed_;
}

} // namespace qt
} // namespace platform

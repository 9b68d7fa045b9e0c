#include "platform/qt/QtRegistryKey.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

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

// A file that does not parse keeps its broken lines as keys, which would be written back:
// it is emptied, and a fresh store reads it, since a store's error status never clears.
std::unique_ptr<QSettings> OpenStore(const QString& file) {
    auto store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    store->allKeys(); // parses every section: a broken line is noticed only then
    if (store->status() == QSettings::FormatError) {
        store->clear();
        store->sync();
        store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    if (store->status() != QSettings::NoError || !store->isWritable())
        return nullptr;
    return store;
}

} // namespace

std::unique_ptr<QtRegistryKey> QtRegistryKey::Open(std::string_view path) {
    std::vector<std::string> subkeys = Subkeys(path);
    if (subkeys.empty())
        return nullptr;
    const QString file = FileOf(subkeys);
    // Reading a pipe would block, and a folder is no settings.
    const QFileInfo info(file);
    if (info.exists() && !info.isFile())
        return nullptr;
    std::unique_ptr<QSettings> store = OpenStore(file);
    if (!store)
        return nullptr;
    return std::unique_ptr<QtRegistryKey>(new QtRegistryKey(std::move(store)));
}

QtRegistryKey::QtRegistryKey(std::unique_ptr<QSettings> store) : store_(std::move(store)) {}

QtRegistryKey::~QtRegistryKey() = default; // the store saves itself when it goes

std::optional<RegistryValue> QtRegistryKey::Read(const std::string& name) const {
    if (!IsValueName(name))
        return std::nullopt;
    return Decode(store_->value(QString::fromStdString(name)));
}

bool QtRegistryKey::Write(const std::string& name, const RegistryValue& value) {
    if (!IsValueName(name))
        return false;
    store_->setValue(QString::fromStdString(name), Encode(value));
    return store_->status() == QSettings::NoError;
}

bool QtRegistryKey::Delete(const std::string& name) {
    const QString key = QString::fromStdString(name);
    if (!IsValueName(name) || !store_->contains(key))
        return false;
    store_->remove(key);
    return store_->status() == QSettings::NoError;
}

bool QtRegistryKey::Flush() {
    store_->sync();
    return store_->status() == QSettings::NoError;
}

} // namespace qt
} // namespace platform

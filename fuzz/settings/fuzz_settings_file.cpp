// Feeds arbitrary bytes to the settings file reader as restore uses it: the file's groups, then
// every key of each group read as the number or text the module's settings take. Half of the
// inputs get a module group header and an "@Variant(" value prefix, so that the decoding of
// stored variants is reached as well as the plain INI syntax.
#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

QString ScratchFile()
{
    static QTemporaryDir dir;
    if (!dir.isValid())
        std::abort();
    return dir.filePath(QStringLiteral("settings.ini"));
}

void ReadAll(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    for (const QString& group : settings.childGroups()) {
        settings.beginGroup(group);
        for (const QString& key : settings.allKeys()) {
            const QVariant value = settings.value(key);
            bool ok = false;
            (void)value.toInt(&ok);
            (void)value.toString();
        }
        settings.endGroup();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = ScratchFile();
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (size > 0 && (data[0] & 1))
        bytes = "[ZORLINK]\n_ipAddress=@Variant(" + bytes.mid(1) + ")\n_ipMode=" + bytes.mid(1, 4) + "\n";
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    ReadAll(path);
    return 0;
}

// Feeds the reader of the pending put-backs file arbitrary bytes, and files whose entries are built
// from the bytes (so that every check of an entry's fields is reached: serial numbers of any length
// and content, states of any number or type, missing fields, odd times). Every entry it accepts must
// be well formed, and what it accepts must write out and read back to the same entries.
#include "pending_resets.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the input front to back; past its end every read gives zeros.
class CInput
{
public:
    CInput(const uint8_t* data, size_t size) : mData(data), mSize(size) {}
    bool AtEnd() const { return mPos >= mSize; }
    uint8_t Byte() { return mPos < mSize ? mData[mPos++] : 0; }
    QString Text(size_t length)
    {
        QByteArray bytes;
        while (length-- > 0 && !AtEnd())
            bytes.append(char(Byte()));
        return QString::fromUtf8(bytes);
    }
    double Number()
    {
        switch (Byte() % 4) {
        case 0:
            return double(Byte() | Byte() << 8); // small whole numbers, in range or not
        case 1:
            return -double(Byte());
        case 2:
            return double(Byte()) + 0.5;
        default: {
            uint64_t raw = 0;
            for (int i = 0; i < 8; ++i)
                raw = raw << 8 | Byte();
            double value = 0;
            std::memcpy(&value, &raw, sizeof value); // any double, infinities and NaN included
            return value;
        }
        }
    }

private:
    const uint8_t* mData;
    size_t mSize;
    size_t mPos = 0;
};

QJsonValue FieldValue(CInput& in, uint8_t kind)
{
    switch (kind % 5) {
    case 0:
        return in.Text(in.Byte() % 80);
    case 1:
        return in.Number();
    case 2:
        return QJsonValue(bool(in.Byte() & 1));
    case 3:
        return QJsonArray{in.Number()};
    default:
        return QJsonValue(); // null
    }
}

QByteArray BuiltFile(CInput& in)
{
    QJsonArray list;
    while (!in.AtEnd() && list.size() < 64) {
        const uint8_t shape = in.Byte();
        QJsonObject entry;
        if (!(shape & 1))
            entry["serial"] = (shape & 8) ? FieldValue(in, in.Byte()) : QJsonValue(in.Text(in.Byte() % 80));
        if (!(shape & 2))
            entry["states"] = (shape & 16) ? FieldValue(in, in.Byte()) : QJsonValue(in.Number());
        if (!(shape & 4))
            entry["time"] = in.Text(in.Byte() % 40);
        list.append((shape & 32) && (shape & 64) ? FieldValue(in, in.Byte()) : QJsonValue(entry));
    }
    return QJsonDocument(QJsonObject{{"pending", list}}).toJson(QJsonDocument::Compact);
}

void Check(const QByteArray& bytes)
{
    const QList<CPendingResets::Entry> entries = CPendingResets::Parse(bytes);
    for (const CPendingResets::Entry& entry : entries) {
        if (entry.serial.isEmpty() || entry.serial.size() > CPendingResets::kMaxSerialLength || entry.states == 0 ||
            entry.states > 0x1FF)
            std::abort();
    }
    const QList<CPendingResets::Entry> again = CPendingResets::Parse(CPendingResets::Serialize(entries));
    if (again.size() != entries.size())
        std::abort();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // JSON may carry texts (lone surrogates) that its writer replaces: compare the states only.
        if (again[i].states != entries[i].states)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Check(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    CInput in(data, size);
    Check(BuiltFile(in));
    return 0;
}

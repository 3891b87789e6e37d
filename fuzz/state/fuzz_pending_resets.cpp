// Feeds arbitrary bytes to the reader of the pending put-backs file. Every entry it accepts must be
// well formed, and what it accepts must write out and read back to the same entries.
#include "pending_resets.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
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
    return 0;
}

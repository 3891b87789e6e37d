/*
 * Drives the sending side of a Kermit transfer from the first packet to the last. TransferFile
 * checks the name, sets up a fresh context and hands it to KermitRunTransfer, which starts the
 * sender and then feeds it one received packet after another until it reports an error or
 * completion. Progress is updated after steps that leave the transfer running.
 */
#include "file_transfer.h"

#include "kermit_context.h"
#include "kermit_engine.h"
#include "kermit_packet.h"
#include "kermit_status.h"
#include "progress_if.h"
#include "serial_if.h"

#include <cstring>
#include <memory>

namespace {

constexpr size_t kNameBufferSize = 1024;

void ReportProgress(CProgressIF* progress, const KermitStatus& status)
{
    // An empty or unknown file size would otherwise be a divisor of zero or less.
    if (progress == nullptr || status.filesize <= 0)
        return;
    progress->SetProgress(
        static_cast<float>(static_cast<double>(status.bytesSoFar) / static_cast<double>(status.filesize)));
}

} // namespace

bool KermitRunTransfer(KermitContext* k, KermitStatus* status, CProgressIF* progress)
{
    if (KermitStep(K_SEND, k, 0, status) == KERMIT_ERROR)
        return false;
    for (;;) {
        const int length = k->io.readpkt(k, k->rdata, kKermitMaxPacket);
        if (length < 0) {
            // Silence beyond the wait limit: the module is told, should it still listen. A module that
            // cancelled with Ctrl-C needs no answer.
            if (k->ctlcCount < 3 && SerialIsOpen(k->port))
                KermitSendError(k, "Timed out");
            return false;
        }
        const int result = KermitStep(K_PROCESS, k, length, status);
        if (result == KERMIT_ERROR)
            return false;
        if (result == KERMIT_DONE)
            return true;
        if (result == KERMIT_CONTINUE)
            ReportProgress(progress, *status);
    }
}

bool TransferFile(CSerialIF* port, CProgressIF* progress, const std::string& fileName, std::string* sentName)
{
    // The longest name accepted is 1023 bytes, which leaves room for the terminator. A zero byte
    // inside would silently cut the name once it is handled as a C string.
    if (fileName.size() >= kNameBufferSize || std::memchr(fileName.data(), 0, fileName.size()) != nullptr)
        return false;
    char name[kNameBufferSize] = {};
    std::memcpy(name, fileName.data(), fileName.size());
    char* filelist[] = {name, nullptr};

    // The context holds the port and file buffers: keep it off the caller's stack.
    auto k = std::make_unique<KermitContext>();
    KermitStatus status{};
    if (KermitInit(k.get(), &status, filelist, port) != 0)
        return false;
    const bool done = KermitRunTransfer(k.get(), &status, progress);
    // Runs after success and failure alike, while the context that holds the file still exists.
    k->io.closefile(k.get(), 0, 1);
    // Also stored when the transfer failed, but left untouched by the early returns above.
    if (sentName)
        *sentName = fileName.substr(0, size_t(status.nameSent));
    return done;
}

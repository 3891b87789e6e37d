#pragma once

#include <string>

class CSerialIF;
class CProgressIF;

// Sends one file to the module over the port with the Kermit protocol, once the module has
// accepted a file transfer. Reports the fraction of bytes sent to progress. True only when the
// whole transfer completed. The file name the module received (the "F" packet holds one data
// field, so a long name arrives shortened) is stored in *sentName when given.
bool TransferFile(CSerialIF* port, CProgressIF* progress, const std::string& fileName, std::string* sentName = nullptr);

struct KermitContext;
struct KermitStatus;

// Runs a transfer prepared by KermitInit to its end: true when it completed. Every failure after
// the "S" packet that the module does not know of yet is told to it with an "E" packet.
bool KermitRunTransfer(KermitContext* k, KermitStatus* status, CProgressIF* progress);

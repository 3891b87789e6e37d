#pragma once

#include <string>

class CSerialIF;
class CProgressIF;

// Sends one file to the module over the port with the Kermit protocol, once the module has
// accepted a file transfer. Reports the fraction of bytes sent to progress. True only when the
// whole transfer completed.
bool TransferFile(CSerialIF* port, CProgressIF* progress, const std::string& fileName);

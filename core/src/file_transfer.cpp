#include "file_transfer.h"

// Placeholder until the Kermit sender is in place: no transfer is possible.
bool TransferFile(CSerialIF*, CProgressIF*, const std::string&)
{
    return false;
}

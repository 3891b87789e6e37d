/*
 * Forwards plain function calls to the port object's virtual methods, which C code cannot call;
 * the C linkage comes from the declarations in serial_if.h.
 */
#include "serial_if.h"

// C-callable forwarding for the Kermit sender.

int SerialRead(CSerialIF* port, unsigned char* buffer, int count)
{
    return port->Read(buffer, count);
}

int SerialReadAvailable(CSerialIF* port, unsigned char* buffer, int count, int waitMs)
{
    return port->ReadAvailable(buffer, count, waitMs);
}

bool SerialWrite(CSerialIF* port, const unsigned char* buffer, int count, int* written)
{
    return port->Write(buffer, count, written);
}

bool SerialIsOpen(CSerialIF* port)
{
    return port->IsOpen();
}

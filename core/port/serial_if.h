#pragma once

#include <string>

// Abstract byte-stream port to one module. Implementations list the attached modules' ports,
// open one by list index, and read and write with fixed time-outs:
//  - Read(n) returns when n bytes arrived, after a 500 ms gap following a received byte, or after
//    500*n + 500 ms in all, whichever comes first; it returns 0 at once when no port is open.
//  - A short or failed Write closes the port.
//  - PurgeInput discards everything already received or arriving without a pause of more than 1 ms.
class CSerialIF
{
public:
    virtual ~CSerialIF() = default;   // does not close the port
    virtual void Enumerate() = 0;     // rebuilds the list of attached module ports
    virtual bool Open(int index) = 0; // closes any open port, opens and configures index
    virtual void Close() = 0;         // flushes pending output and closes
    virtual bool IsOpen() = 0;
    virtual int GetPortCount() = 0; // the number of indexes Open accepts
    virtual int GetPortNumber(int index)
    {
        (void)index;
        return 0;
    }
    virtual int Read(unsigned char* buffer, int count) = 0;
    // Waits up to waitMs for input, then returns at once what has arrived (up to count bytes) without
    // waiting for a gap; 0 when nothing arrived or no port is open. The default reads one byte.
    virtual int ReadAvailable(unsigned char* buffer, int count, int waitMs)
    {
        (void)waitMs;
        return count > 0 ? Read(buffer, 1) : 0;
    }
    virtual bool Write(const unsigned char* buffer, int count, int* written) = 0;
    virtual void PurgeInput() = 0;
    // errno of the last failed Open (EACCES: the port exists but the user may not open it); 0
    // after a successful Open or where the platform records none.
    virtual int GetLastOpenError() { return 0; }
    // The listed port at index is held by another program (its lock or exclusive use); false
    // where the platform cannot tell. Leaves the port that is open alone.
    virtual bool IsPortInUse(int index)
    {
        (void)index;
        return false;
    }
    // Device path of the listed port at index, for messages; empty when unknown.
    virtual std::string GetPortPath(int index) const
    {
        (void)index;
        return {};
    }
    // The serial number the listed port at index is named after (the USB serial number its stable
    // link carries, a simulated port's entry name); empty when its name tells none.
    virtual std::string GetPortSerial(int index) const
    {
        (void)index;
        return {};
    }
};

// C-callable glue for the Kermit sender.
extern "C" {
int SerialRead(CSerialIF* port, unsigned char* buffer, int count);
int SerialReadAvailable(CSerialIF* port, unsigned char* buffer, int count, int waitMs);
bool SerialWrite(CSerialIF* port, const unsigned char* buffer, int count, int* written);
bool SerialIsOpen(CSerialIF* port);
}

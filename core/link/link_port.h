#pragma once

#include <QString>

class CCmdEngine;

// The port side of a link: opens, closes and names the port an engine talks through. Whoever holds
// the engine asks here rather than the port itself. Port changes go under the engine's transaction
// lock, so a worker that closes the port never cuts into another thread's transaction.
class CLinkPort
{
public:
    explicit CLinkPort(CCmdEngine* engine) : mEngine(engine) {}

    // Opens the listed port at index (closing the open one); true when it is open.
    bool Open(int index);
    // Closes the port after a connection attempt the module refused.
    void Close();
    // Tells the engine's connection events that the module went away, closes the port and marks
    // the engine not connected.
    void Disconnect();
    bool IsOpen() const;
    // The listed port at index is held by another program.
    bool IsPortInUse(int index) const;
    // Device path of the listed port at index, for messages; empty when unknown.
    QString PortPath(int index) const;

private:
    CCmdEngine* mEngine;
};

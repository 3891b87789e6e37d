/*
 * Controls the engine's serial port for callers outside the engine. Opening, closing and
 * disconnecting hold the transaction lock, so they wait for whoever holds it; the queries do not
 * take it.
 */
#include "link_port.h"

#include "cmd_engine.h"
#include "serial_if.h"

bool CLinkPort::Open(int index)
{
    auto lock = mEngine->LockTransactions();
    CSerialIF* serial = mEngine->GetSerialIF();
    serial->Open(index);
    return serial->IsOpen();
}

void CLinkPort::Close()
{
    auto lock = mEngine->LockTransactions();
    mEngine->GetSerialIF()->Close();
}

void CLinkPort::Disconnect()
{
    auto lock = mEngine->LockTransactions();
    // Listeners are told before the port closes and while the lock is held.
    if (CConnectionEventsIF* events = mEngine->GetConnectionEvents())
        events->NotifyDisconnection();
    if (CSerialIF* serial = mEngine->GetSerialIF())
        serial->Close();
    mEngine->ClearConnected();
}

bool CLinkPort::IsOpen() const
{
    CSerialIF* serial = mEngine->GetSerialIF();
    return serial && serial->IsOpen();
}

bool CLinkPort::IsPortInUse(int index) const
{
    return mEngine->GetSerialIF()->IsPortInUse(index);
}

QString CLinkPort::PortPath(int index) const
{
    return QString::fromStdString(mEngine->GetSerialIF()->GetPortPath(index));
}

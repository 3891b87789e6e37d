#pragma once

// What the holder of an engine hears of its module's connection, on the thread that changed it:
// the module type may have changed (the engine was made or connected), a connection was made, the
// link's port was closed.
class CConnectionEventsIF
{
public:
    virtual ~CConnectionEventsIF() = default;

    virtual void EmitChangeModuleType() = 0;
    virtual void EmitNewConnection() = 0;
    virtual void NotifyDisconnection() = 0;
};

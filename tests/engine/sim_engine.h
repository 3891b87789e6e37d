/*
 * Runs an engine over a simulator, on a serial port whose fixed device list is empty. Start must
 * succeed before Port or ConnectTo, since both go through the engine it creates.
 */
#pragma once

#include "engine_test_util.h"
#include "fixed_port_source.h"
#include "linux_serial_if.h"
#include "sim_fixture.h"

#include <memory>
#include <string>
#include <vector>

// An engine whose port lists the simulator's modules (in serial-number order).
struct SimEngine {
    // Destruction runs in reverse order, so the engine goes before the app it points to.
    SimFixture sim;
    FakeAppIF app;
    std::unique_ptr<CCmdEngine> engine;

    explicit SimEngine(std::vector<std::string> specs) : sim(std::move(specs)) {}

    bool Start()
    {
        if (!sim.Start())
            return false;
        auto* port = new CLinuxSerialIF(std::make_unique<FixedPortSource>(std::vector<UsbTtyDevice>{}));
        engine = std::make_unique<CCmdEngine>(port, nullptr, &app, 0);
        port->Enumerate();
        return true;
    }
    CSerialIF* Port() { return engine->GetSerialIF(); }
    bool ConnectTo(int index)
    {
        engine->ClearConnected();
        return Port()->Open(index) && engine->Connect() == CCmdEngine::eConnectOk;
    }
};

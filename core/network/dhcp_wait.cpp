#include "dhcp_wait.h"

#include "address_checks.h"

#include <thread>

CDhcpWait::CDhcpWait(CCmdEngine* engine, CCmdEngine::eNetIf_t netIf) : mEngine(engine), mNetIf(netIf) {}

bool CDhcpWait::WaitForOffer()
{
    constexpr int kDhcpMode = 1;
    mModeResult = mEngine->SetIpMode(mNetIf, kDhcpMode);
    if (mModeResult != 0)
        return false;
    for (int attempt = 0; attempt < kPollCount; ++attempt) {
        std::this_thread::sleep_for(kPollInterval);
        if (mStopRequested.load() || !mEngine->IsConnected())
            return false;
        QString value;
        if (mEngine->GetDhcpAddress(mNetIf, value) == 0)
            mOffered = value;
        if (!mOffered.isEmpty() && CAddressChecks::IsIpv4Address(mOffered))
            return true;
    }
    return false;
}

int CDhcpWait::ApplyOffer()
{
    unsigned count = 0;
    if (int result = mEngine->GetNetworkApplyCount(mNetIf, count))
        return result;
    return mEngine->SetNetworkApplyCount(mNetIf, int(count + 1));
}

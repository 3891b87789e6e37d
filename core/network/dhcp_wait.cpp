/*
 * Writes the DHCP mode, polls for an offered address and, as a separate call, raises the apply
 * counter. WaitForOffer is a loop over the same SetDhcpMode and PollOnce that a stepping caller
 * uses; ApplyOffer is left to the caller in both cases.
 */
#include "dhcp_wait.h"

#include "address_checks.h"

#include <thread>

CDhcpWait::CDhcpWait(CCmdEngine* engine, CCmdEngine::eNetIf_t netIf) : mEngine(engine), mNetIf(netIf) {}

bool CDhcpWait::WaitForOffer()
{
    if (!SetDhcpMode())
        return false;
    // 60 polls of 500 ms give up after about 30 seconds. A stop request is noticed at the next
    // poll, not during the sleep.
    for (int attempt = 0; attempt < kPollCount; ++attempt) {
        std::this_thread::sleep_for(kPollInterval);
        switch (PollOnce()) {
        case Poll::Offered:
            return true;
        case Poll::Ended:
            return false;
        case Poll::Waiting:
            break;
        }
    }
    return false;
}

bool CDhcpWait::SetDhcpMode()
{
    constexpr int kDhcpMode = 1;
    mModeResult = mEngine->SetIpMode(mNetIf, kDhcpMode);
    return mModeResult == 0;
}

CDhcpWait::Poll CDhcpWait::PollOnce()
{
    if (mStopRequested.load() || !mEngine->IsConnected())
        return Poll::Ended;
    QString value;
    if (mEngine->GetDhcpAddress(mNetIf, value) == 0)
        mOffered = value;
    if (!mOffered.isEmpty() && CAddressChecks::IsIpv4Address(mOffered))
        return Poll::Offered;
    return Poll::Waiting;
}

int CDhcpWait::ApplyOffer()
{
    unsigned count = 0;
    if (int result = mEngine->GetNetworkApplyCount(mNetIf, count))
        return result;
    return mEngine->SetNetworkApplyCount(mNetIf, int(count + 1));
}

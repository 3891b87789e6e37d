#pragma once

// Progress of the running file transfer, as a fraction from 0.0 to 1.0.
class CProgressIF
{
public:
    virtual ~CProgressIF() = default;
    virtual void SetProgress(float fraction) = 0;
    virtual float GetProgress() = 0;
};

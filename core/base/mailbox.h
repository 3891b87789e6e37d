#pragma once

#include <deque>
#include <mutex>
#include <optional>

// Values handed from one thread to another beside a queued notice (a signal without arguments): the
// sender puts a value in and then notifies, the receiver takes one per notice. The lock orders the
// hand-over for every checker, where Qt's own event queue would copy the value behind a lock that
// ThreadSanitizer cannot see.
template <class T> class Mailbox
{
public:
    void Put(T value)
    {
        const std::lock_guard lock(mMutex);
        mValues.push_back(std::move(value));
    }

    std::optional<T> Take()
    {
        std::optional<T> value;
        const std::lock_guard lock(mMutex);
        if (!mValues.empty()) {
            value.emplace(std::move(mValues.front()));
            mValues.pop_front();
        }
        return value;
    }

private:
    std::mutex mMutex;
    std::deque<T> mValues;
};

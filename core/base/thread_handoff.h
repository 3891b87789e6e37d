#pragma once

// Makes a hand-over of data between threads visible to ThreadSanitizer where it passes through Qt:
// a worker's start, its end seen through QThread::wait() or finished(), a queued signal, a blocking
// QMetaObject::invokeMethod. Debian's Qt is not built with ThreadSanitizer, so the locks inside Qt
// that order these steps are invisible to it. The sending thread calls Release(token) after its last
// write, the receiving thread Acquire(token) before its first read; the token is any address the two
// agree on, usually the shared object. Outside ThreadSanitizer builds both do nothing.
#if defined(__SANITIZE_THREAD__)
#define QLIX_THREAD_HANDOFF_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QLIX_THREAD_HANDOFF_TSAN 1
#endif
#endif

#ifdef QLIX_THREAD_HANDOFF_TSAN
extern "C" void __tsan_acquire(void* addr);
extern "C" void __tsan_release(void* addr);
#endif

class ThreadHandoff
{
public:
    static constexpr bool kEnabled =
#ifdef QLIX_THREAD_HANDOFF_TSAN
        true;
#else
        false;
#endif

    // The token of the main thread's event queue, as Qt's own lock around it orders: a worker
    // releases it before it posts to the main thread (a queued signal, a blocking call, its end
    // before finished()), and QueuedCallHandoff acquires it before each queued call runs there.
    static const void* MainQueue()
    {
        static const char token = 0;
        return &token;
    }

    // Called by a worker before it emits to the main thread, and at the end of its run().
    static void ReleaseToMainThread() { Release(MainQueue()); }

    static void Release(const void* token)
    {
#ifdef QLIX_THREAD_HANDOFF_TSAN
        __tsan_release(const_cast<void*>(token));
#else
        (void)token;
#endif
    }

    static void Acquire(const void* token)
    {
#ifdef QLIX_THREAD_HANDOFF_TSAN
        __tsan_acquire(const_cast<void*>(token));
#else
        (void)token;
#endif
    }
};

#pragma once

class QThread;

// Starts thread, runs this thread's event loop until its finished() has been delivered here (queued,
// as the window receives it), at most timeoutMs, then waits for the thread to end; false on the
// timeout. Unlike a QSignalSpy on finished(), which records on the worker itself, nothing is shared
// with the worker without a lock, and the thread object may be destroyed right after.
bool RunThreadToEnd(QThread& thread, int timeoutMs);

/*
 * Hands the cleanup step to the update sequence, on this worker's own thread.
 */
#include "update_cleanup_thread.h"

#include "update_sequence.h"

void UpdateCleanupThread::RunStep(CUpdateSequence& sequence)
{
    sequence.RunCleanup();
}

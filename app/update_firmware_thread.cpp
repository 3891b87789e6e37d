/*
 * Hands the firmware step to the update sequence, on this worker's own thread.
 */
#include "update_firmware_thread.h"

#include "update_sequence.h"

void UpdateFirmwareThread::RunStep(CUpdateSequence& sequence)
{
    sequence.RunFirmware();
}

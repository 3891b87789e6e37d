#pragma once

struct KermitContext;
struct KermitStatus;
class CSerialIF;

// Clears the context and the status record and prepares a transfer of the files named in
// filelist (null-terminated) over port, with this system's I/O operations. Returns 0.
int KermitInit(KermitContext* k, KermitStatus* status, char** filelist, CSerialIF* port);

// The protocol engine: action K_INIT, K_SEND or K_PROCESS (with the length of the packet in
// the receive buffer). Returns KERMIT_ERROR, KERMIT_CONTINUE or KERMIT_DONE.
int KermitStep(int action, KermitContext* k, int length, KermitStatus* status);

#pragma once

struct KermitContext;
struct KermitIO;

// This system's I/O operations for the Kermit engine: packets over the context's serial port
// through the C glue, and the file read from the local file system.
void KermitInstallPortIO(KermitIO* io);

int readpkt(KermitContext* k, unsigned char* buffer, int maximum);
int tx_data(KermitContext* k, const unsigned char* bytes, int count);
int openfile(KermitContext* k, const char* name, int mode);
long fileinfo(KermitContext* k, const char* name, char* dateBuffer, int bufferSize, int* type, int transferMode);
int readfile(KermitContext* k);
int closefile(KermitContext* k, int code, int mode);

// Refills the input buffer with one binary read of the file; returns the bytes now in it, 0 at the end
// of the file or when the read failed (zinerror set). readfile refills through it.
int KermitFillInput(KermitContext* k);
